/*
 * Builds one label per story from its trialcode cell and, on request, reorders the labels by that
 * text.
 */
#include "core/coding/storylabels.h"

#include "core/data/subjectfile.h"
#include "core/settings/fieldnames.h"

#include <algorithm>

namespace StoryLabels {

QList<Label> of(const SubjectFile &subject, bool sortTrials)
{
    QList<Label> labels;
    const int stories = subject.storyCount();
    labels.reserve(stories);
    for (int story = 0; story < stories; ++story)
        labels.append({subject.value(story, FieldNames::trialcode), story});
    if (sortTrials) {
        // The < of QString compares UTF-16 code units, so trialcode "10" comes before "9".
        std::stable_sort(labels.begin(), labels.end(),
                         [](const Label &a, const Label &b) { return a.text < b.text; });
    }
    return labels;
}

} // namespace StoryLabels
