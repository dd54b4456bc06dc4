#include "core/data/journalreconciler.h"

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
// is completed at the next load: stories without entries get their originals.
void commitWhenFull(ChangeJournal &journal, QList<HistoryEntry> &entries)
{
    constexpr qsizetype partSize = 2048;
    if (entries.size() < partSize)
        return;
    journal.recordAll(entries);
    entries.clear();
}

} // namespace

void reconcile(ChangeJournal &journal, const QList<const SubjectFile *> &records)
{
    // Per story, the last entry of each of its journalled fields.
    QHash<StoryKey, QList<HistoryEntry>> lastEntries;
    for (const HistoryEntry &entry : journal.latestEntries())
        lastEntries[entry.story].append(entry);

    QList<HistoryEntry> entries;
    for (const SubjectFile *record : records) {
        const QList<qsizetype> rows = record->storyRows();
        const QList<StoryKey> keys = record->storyKeys();
        const auto valueOf = [record](qsizetype row, const QString &field) {
            const int column = record->fieldIndex(field);
            return column == -1 ? QString() : record->rows.cell(row, column);
        };
        for (int i = 0; i < keys.size(); ++i) {
            const StoryKey &key = keys.at(i);
            const auto last = lastEntries.constFind(key);
            if (last == lastEntries.cend()) {
                const QString response = valueOf(rows.at(i), FieldNames::response);
                const QString note = valueOf(rows.at(i), FieldNames::note);
                entries.append(
                    entryOf(key, FieldNames::response, response, response, ChangeOrigin::Original));
                entries.append(entryOf(key, FieldNames::note, note, note, ChangeOrigin::Original));
                commitWhenFull(journal, entries);
                continue;
            }
            for (const HistoryEntry &entry : *last) {
                const QString now = valueOf(rows.at(i), entry.field);
                if (now != entry.after)
                    entries.append(
                        entryOf(key, entry.field, entry.after, now, ChangeOrigin::Reconcile));
            }
            commitWhenFull(journal, entries);
        }
    }
    journal.recordAll(entries);
}

} // namespace JournalReconciler
