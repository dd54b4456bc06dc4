#include "core/history/storyoriginals.h"

#include "core/history/changejournal.h"

namespace {

const QString responseField = QStringLiteral("response");
const QString noteField = QStringLiteral("note");

std::optional<QString> valueOf(const QHash<StoryKey, QString> &values, const StoryKey &story)
{
    const auto found = values.constFind(story);
    if (found == values.cend())
        return std::nullopt;
    return *found;
}

} // namespace

StoryOriginals::StoryOriginals(ChangeJournal &journal, const QString &subject)
{
    for (const HistoryEntry &entry : journal.originals(subject)) {
        if (entry.field == responseField)
            m_responses.insert(entry.story, entry.after);
        else if (entry.field == noteField)
            m_notes.insert(entry.story, entry.after);
    }
}

std::optional<QString> StoryOriginals::response(const StoryKey &story) const
{
    return valueOf(m_responses, story);
}

std::optional<QString> StoryOriginals::note(const StoryKey &story) const
{
    return valueOf(m_notes, story);
}
