/*
 * Keeps one mark per listed row that tells whether the story's response differs from its original.
 * compare() comes first: it sets the number of rows and opens the originals, and update() returns
 * at once without them. After that, update() redoes a single row following an edit and reports
 * whether its mark flipped.
 */
#include "gui/coding/changedwords.h"

#include "core/coding/participantwords.h"
#include "core/data/datafile.h"
#include "core/data/subjectfile.h"
#include "core/history/changejournal.h"
#include "core/history/filejournal.h"
#include "core/history/storyoriginals.h"
#include "core/settings/fieldnames.h"

ChangedWords::ChangedWords() = default;

ChangedWords::~ChangedWords() = default;

ChangedWords::Outcome ChangedWords::compare(const SubjectFile *subject,
                                            const QList<StoryLabels::Label> &stories,
                                            const SettingsSnapshot &settings,
                                            const MatchDeadline &deadline)
{
    ChangeJournal *journal =
        subject && subject->dataFile ? FileJournal::of(*subject->dataFile) : nullptr;
    // The originals and marks of the subject before are replaced ahead of the early returns, so a
    // subject without a journal, or one that runs out of time, ends with all rows unmarked.
    m_originals.reset(journal ? new StoryOriginals(*journal, subject->subjectId) : nullptr);
    m_rows = QList<bool>(stories.size(), false);
    if (!m_originals)
        return {};
    const std::optional<QList<bool>> changed =
        ParticipantWords(settings).changedStories(*subject, *m_originals, deadline);
    if (!changed)
        return {true, false};
    // The result is indexed by story, the marks by row. A row with a negative story has none to
    // compare and stays unmarked.
    for (int row = 0; row < stories.size(); ++row) {
        const int story = stories.at(row).story;
        m_rows[row] = story >= 0 && changed->value(story);
    }
    return {false, true};
}

ChangedWords::Outcome ChangedWords::update(const SubjectFile &subject, int row, int story,
                                           const SettingsSnapshot &settings,
                                           const MatchDeadline &deadline)
{
    if (!m_originals || row < 0 || row >= m_rows.size())
        return {};
    auto original = story < 0 ? std::nullopt : m_originals->response(subject.storyKey(story));
    // The first change of a file makes its journal, with the originals.
    ChangeJournal *journal = subject.dataFile ? FileJournal::of(*subject.dataFile) : nullptr;
    if (story >= 0 && !original && journal) {
        // Read once the start on the journal's worker ended, which it is not waited for.
        original = journal->pendingOriginal(subject.storyKey(story), FieldNames::response);
        // Neither place knows the story, so the originals are opened afresh from the journal and
        // kept for later updates. If they lack it too, the row counts as unchanged.
        if (!original) {
            m_originals.reset(new StoryOriginals(*journal, subject.subjectId));
            original = m_originals->response(subject.storyKey(story));
        }
    }
    Outcome outcome;
    bool changed = false;
    if (original) {
        const std::optional<bool> differ = ParticipantWords(settings).differ(
            *original, subject.value(story, FieldNames::response), deadline);
        // An empty result means the time ran out. The row is then unmarked, even if it was marked
        // before.
        outcome.notCompared = !differ;
        changed = differ.value_or(false);
    }
    // Only a flip is reported: typing on in a story that is already marked leaves marked false.
    if (changed != m_rows.at(row)) {
        m_rows[row] = changed;
        outcome.marked = true;
    }
    return outcome;
}
