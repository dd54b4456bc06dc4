#include "core/data/journalreconciler.h"

#include "core/data/storyfilter.h"
#include "core/data/subjectfile.h"
#include "core/history/changejournal.h"
#include "core/settings/fieldnames.h"

#include <QHash>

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

// The entries of a large file are committed in parts, so that the decoded
// text of all its stories is never held at once. A part cut short by a kill
// is completed at the next start: stories without entries get their originals.
// False when the part could not be committed.
bool commitWhenFull(ChangeJournal &journal, QList<HistoryEntry> &entries)
{
    constexpr qsizetype partSize = 2048;
    if (entries.size() < partSize)
        return true;
    const bool committed = journal.recordAll(entries);
    entries.clear();
    return committed;
}

} // namespace

bool reconcile(ChangeJournal &journal, const QList<const SubjectFile *> &records,
               const StoryFilter &stories, qint64 comparedUpTo)
{
    struct Story
    {
        const SubjectFile *record = nullptr;
        qsizetype row = 0;
        bool journalled = false;
    };
    QHash<StoryKey, Story> found;
    QList<StoryKey> order;
    for (const SubjectFile *record : records) {
        const QList<qsizetype> rows = record->storyRows(stories);
        const QList<StoryKey> keys = record->storyKeys(stories);
        for (int i = 0; i < keys.size(); ++i) {
            found.insert(keys.at(i), {record, rows.at(i)});
            order.append(keys.at(i));
        }
    }
    const auto valueOf = [](const Story &story, const QString &field) {
        const int column = story.record->fieldIndex(field);
        return column == -1 ? QString() : story.record->rows.cell(story.row, column);
    };

    // The journal's last entries one at a time: a large journal is never read whole.
    QList<HistoryEntry> entries;
    journal.forEachLatestEntry([&](const HistoryEntry &last) {
        const auto story = found.find(last.story);
        if (story == found.end())
            return;
        story->journalled = true;
        const QString now = valueOf(*story, last.field);
        if (last.id <= comparedUpTo && now != last.after)
            entries.append(
                entryOf(last.story, last.field, last.after, now, ChangeOrigin::Reconcile));
    });
    if (!journal.readFailure().isEmpty() || !journal.recordAll(entries))
        return false;
    entries.clear();

    for (const StoryKey &key : std::as_const(order)) {
        const Story &story = found[key];
        if (story.journalled)
            continue;
        const QString response = valueOf(story, FieldNames::response);
        const QString note = valueOf(story, FieldNames::note);
        entries.append(
            entryOf(key, FieldNames::response, response, response, ChangeOrigin::Original));
        entries.append(entryOf(key, FieldNames::note, note, note, ChangeOrigin::Original));
        if (!commitWhenFull(journal, entries))
            return false;
    }
    return journal.recordAll(entries);
}

} // namespace JournalReconciler
