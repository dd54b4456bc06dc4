/*
 * Loads the originals from the journal once, at construction, and answers lookups from memory.
 * Entries recorded afterwards do not show up in an existing object.
 */
#include "core/history/storyoriginals.h"

#include "core/history/changejournal.h"
#include "core/settings/fieldnames.h"

namespace {

// No value means that the journal holds no original; an original that was empty comes back as an
// empty string.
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
        // Entries of other fields are skipped; a later entry for the same story and field replaces
        // the earlier one.
        if (entry.field == FieldNames::response)
            m_responses.insert(entry.story, entry.after);
        else if (entry.field == FieldNames::note)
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
