#include "core/data/journalreconciler.h"

#include "core/data/subjectfile.h"
#include "core/history/changejournal.h"
#include "core/settings/fieldnames.h"

#include <QCryptographicHash>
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

// Which stories the file has, as the row filter now finds them: a story that
// the filter newly takes in has no original yet.
QString digestOf(const QList<StoryKey> &order)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const StoryKey &key : order) {
        digest.addData(key.subject.toUtf8());
        digest.addData(QByteArrayView("\x1f"));
        digest.addData(key.trialcode.toUtf8());
        digest.addData(QByteArray::number(key.occurrence).append('\x1e'));
    }
    return QString::fromLatin1(digest.result().toHex());
}

} // namespace

void reconcile(ChangeJournal &journal, const QList<const SubjectFile *> &records,
               const QString &fileStamp)
{
    struct Story
    {
        const SubjectFile *record = nullptr;
        qsizetype row = 0;
        bool journalled = false;
    };
    QHash<StoryKey, Story> stories;
    QList<StoryKey> order;
    for (const SubjectFile *record : records) {
        const QList<qsizetype> rows = record->storyRows();
        const QList<StoryKey> keys = record->storyKeys();
        for (int i = 0; i < keys.size(); ++i) {
            stories.insert(keys.at(i), {record, rows.at(i)});
            order.append(keys.at(i));
        }
    }
    const ChangeJournal::Agreement agreement{fileStamp, digestOf(order)};
    if (journal.holdsAgreement(agreement))
        return;
    journal.beginAgreement();

    const auto valueOf = [](const Story &story, const QString &field) {
        const int column = story.record->fieldIndex(field);
        return column == -1 ? QString() : story.record->rows.cell(story.row, column);
    };

    // The journal's last entries one at a time: a large journal is never read whole.
    QList<HistoryEntry> entries;
    journal.forEachLatestEntry([&](const HistoryEntry &last) {
        const auto story = stories.find(last.story);
        if (story == stories.end())
            return;
        story->journalled = true;
        const QString now = valueOf(*story, last.field);
        if (now != last.after)
            entries.append(
                entryOf(last.story, last.field, last.after, now, ChangeOrigin::Reconcile));
    });
    // Only a journal that took every entry agrees with the file.
    bool complete = journal.recordAll(entries);
    entries.clear();

    for (const StoryKey &key : std::as_const(order)) {
        const Story &story = stories[key];
        if (story.journalled)
            continue;
        const QString response = valueOf(story, FieldNames::response);
        const QString note = valueOf(story, FieldNames::note);
        entries.append(
            entryOf(key, FieldNames::response, response, response, ChangeOrigin::Original));
        entries.append(entryOf(key, FieldNames::note, note, note, ChangeOrigin::Original));
        complete = commitWhenFull(journal, entries) && complete;
    }
    if (journal.recordAll(entries) && complete)
        journal.agree(agreement);
}

} // namespace JournalReconciler
