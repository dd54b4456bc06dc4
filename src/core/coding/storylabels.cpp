#include "core/coding/storylabels.h"

#include "core/data/subjectfile.h"
#include "core/settings/fieldnames.h"
#include "core/settings/settingskeys.h"

#include <algorithm>

namespace StoryLabels {

QStringList of(const SubjectFile &subject)
{
    QStringList labels;
    const int stories = subject.storyCount();
    labels.reserve(stories);
    for (int story = 0; story < stories; ++story)
        labels.append(subject.value(story, FieldNames::trialcode));
    if (SettingsKeys::sortTrials.value())
        std::stable_sort(labels.begin(), labels.end());
    return labels;
}

int storyAt(const SubjectFile &subject, const QStringList &labels, int row)
{
    if (row < 0 || row >= labels.size())
        return -1;
    const QString &label = labels.at(row);
    const int occurrence = int(std::count(labels.cbegin(), labels.cbegin() + row, label));
    return subject.storyIndexOf(FieldNames::trialcode, label, occurrence);
}

} // namespace StoryLabels
