#include "core/history/journalreconciler.h"

#include "core/data/storyfilter.h"
#include "core/data/subjectfile.h"
#include "core/history/changejournal.h"
#include "core/history/journalownership.h"
#include "core/history/storyoriginals.h"
#include "core/settings/fieldnames.h"

#include <QHash>

#include <optional>

namespace JournalReconciler {

namespace {

HistoryEntry entryOf(const StoryKey &story, const QString &field, const QString &before,
                     const QString &after, ChangeOrigin origin)
{
    HistoryEntry entry;
    entry.story = story;
    entry.field = field;
    entry.before = before;
    entry.after = after;
    entry.origin = origin;
    return entry;
}

// The entries of a large file are recorded in parts, so that the decoded
// text of all its stories is never held at once; the journal commits them
// with the start's end. False when the part could not be recorded.
bool commitWhenFull(ChangeJournal &journal, QList<HistoryEntry> &entries,
                    QHash<StoryKey, StoryDigest> &digests)
{
    constexpr qsizetype partSize = 2048;
    if (entries.size() < partSize)
        return true;
    const bool committed = journal.recordAll(entries, digests);
    entries.clear();
    digests.clear();
    return committed;
}

// The cells of a story's row that Inquisit wrote and no scorer changes.
const QStringList rowFields = {FieldNames::date,     FieldNames::time,     FieldNames::subject,
                               FieldNames::blocknum, FieldNames::trialnum, FieldNames::blockcode,
                               FieldNames::trialcode};

struct Story
{
    const SubjectFile *record = nullptr;
    qsizetype row = 0;
    bool journalled = false;
};

QString valueOf(const Story &story, const QString &field)
{
    const int column = story.record->fieldIndex(field);
    return column == -1 ? QString() : story.record->rows.cell(story.row, column);
}

QByteArray rowOf(const Story &story)
{
    QStringList cells;
    cells.reserve(rowFields.size());
    for (const QString &field : rowFields)
        cells.append(valueOf(story, field));
    return StoryDigest::ofCells(cells);
}

// Whether the journal was written for the file of these stories. The digests
// that stories of a journal of an earlier version lack go into gained.
bool isJournalOf(ChangeJournal &journal, const QHash<StoryKey, Story> &found,
                 const QHash<StoryKey, HistoryEntry> &lastResponses,
                 QHash<StoryKey, StoryDigest> &gained)
{
    const QHash<StoryKey, StoryDigest> digests = journal.storyDigests();
    if (!journal.readFailure().isEmpty())
        return false;
    // Read only where a story's response is none the journal recorded last
    // nor the original: another program's edit, or another file.
    std::optional<StoryOriginals> originals;
    const auto originalOf = [&](const StoryKey &key) {
        if (!originals)
            originals.emplace(journal);
        return originals->response(key);
    };
    JournalOwnership ownership;
    for (auto story = found.cbegin(); story != found.cend(); ++story) {
        if (!story->journalled)
            continue;
        const QByteArray row = rowOf(*story);
        const auto digest = digests.constFind(story.key());
        const bool recorded = digest != digests.cend();
        if (recorded && digest->row != row) {
            ownership.addOtherRow();
            continue;
        }
        QByteArray original;
        if (recorded) {
            original = digest->original;
        } else if (const std::optional<QString> text = originalOf(story.key())) {
            original = StoryDigest::ofText(*text);
        }
        const QString now = valueOf(*story, FieldNames::response);
        // A save cut off after its entry left the value before it.
        const HistoryEntry last = lastResponses.value(story.key());
        bool holdsRecorded = now == last.after || now == last.before ||
                             (!original.isEmpty() && StoryDigest::ofText(now) == original);
        if (!holdsRecorded && !now.isEmpty()) {
            const std::optional<QString> text = originalOf(story.key());
            holdsRecorded = text && JournalOwnership::keepsTextOf(*text, now);
        }
        ownership.addResponse(now, holdsRecorded);
        if (!recorded && !original.isEmpty())
            gained.insert(story.key(), {original, row});
    }
    // Originals that could not be read tell nothing.
    return journal.readFailure().isEmpty() && ownership.belongs();
}

// The stories of records under the filter, in the records' order.
struct Stories
{
    QHash<StoryKey, Story> found;
    QList<StoryKey> order;
};

Stories storiesOf(const QList<const SubjectFile *> &records, const StoryFilter &filter)
{
    Stories stories;
    // Stories a slow filter left unfound get no original yet: a later start
    // finds them.
    for (const SubjectFile *record : records) {
        const QList<qsizetype> rows = record->storyRows(filter);
        const QList<StoryKey> keys = record->storyKeys(filter);
        for (int i = 0; i < keys.size(); ++i) {
            stories.found.insert(keys.at(i), {record, rows.at(i)});
            stories.order.append(keys.at(i));
        }
    }
    return stories;
}

} // namespace

bool isJournalOf(ChangeJournal &journal, const QList<const SubjectFile *> &records,
                 const StoryFilter &stories)
{
    Stories loaded = storiesOf(records, stories);
    QHash<StoryKey, HistoryEntry> lastResponses;
    journal.forEachLatestEntry([&](const HistoryEntry &last) {
        const auto story = loaded.found.find(last.story);
        if (story == loaded.found.end())
            return;
        story->journalled = true;
        if (last.field == FieldNames::response)
            lastResponses.insert(last.story, last);
    });
    QHash<StoryKey, StoryDigest> gained;
    return journal.readFailure().isEmpty() &&
           isJournalOf(journal, loaded.found, lastResponses, gained);
}

bool reconcile(ChangeJournal &journal, const QList<const SubjectFile *> &records,
               const StoryFilter &stories, qint64 comparedUpTo)
{
    Stories loaded = storiesOf(records, stories);
    QHash<StoryKey, Story> &found = loaded.found;

    // The journal's last entries one at a time: a large journal is never read whole.
    QList<HistoryEntry> entries;
    QHash<StoryKey, HistoryEntry> lastResponses;
    journal.forEachLatestEntry([&](const HistoryEntry &last) {
        const auto story = found.find(last.story);
        if (story == found.end())
            return;
        story->journalled = true;
        const QString now = valueOf(*story, last.field);
        if (last.field == FieldNames::response)
            lastResponses.insert(last.story, last);
        if (last.id <= comparedUpTo && now != last.after)
            entries.append(
                entryOf(last.story, last.field, last.after, now, ChangeOrigin::Reconcile));
    });
    if (!journal.readFailure().isEmpty())
        return false;

    // Nothing of the journal is applied to a file it was not written for.
    QHash<StoryKey, StoryDigest> gained;
    if (!isJournalOf(journal, found, lastResponses, gained)) {
        if (!journal.readFailure().isEmpty() || !journal.setAsideForOtherFile())
            return false;
        entries.clear();
        gained.clear();
        for (Story &story : found)
            story.journalled = false;
    }
    if (!journal.recordAll(entries, gained))
        return false;
    entries.clear();

    QHash<StoryKey, StoryDigest> newDigests;
    for (const StoryKey &key : std::as_const(loaded.order)) {
        const Story &story = found[key];
        if (story.journalled)
            continue;
        const QString response = valueOf(story, FieldNames::response);
        const QString note = valueOf(story, FieldNames::note);
        entries.append(
            entryOf(key, FieldNames::response, response, response, ChangeOrigin::Original));
        entries.append(entryOf(key, FieldNames::note, note, note, ChangeOrigin::Original));
        newDigests.insert(key, {StoryDigest::ofText(response), rowOf(story)});
        if (!commitWhenFull(journal, entries, newDigests))
            return false;
    }
    return journal.recordAll(entries, newDigests);
}

} // namespace JournalReconciler
