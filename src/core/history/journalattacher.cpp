#include "core/history/journalattacher.h"

#include "core/data/datafile.h"
#include "core/data/storyfilter.h"
#include "core/data/subjectfile.h"
#include "core/history/changejournal.h"
#include "core/history/filejournal.h"
#include "core/history/journalreconciler.h"

JournalAttacher::JournalAttacher(HistoryStatus &status)
    : m_status(status)
{}

bool JournalAttacher::attach(const QSharedPointer<DataFile> &file,
                             const QList<SubjectFile> &records, const StoryFilter &stories,
                             JournalAccess access) const
{
    if (!ChangeJournal::isEnabled() || file->recorder())
        return false;
    const auto journal = QSharedPointer<ChangeJournal>::create(file->path(), file->canonicalPath(),
                                                               access, m_status);
    // A program that only reads creates no journal: where it finds none,
    // the records as loaded are not kept for one.
    if (access == JournalAccess::ReadOnly &&
        !ChangeJournal::hasAnythingToRead(file->path(), file->canonicalPath())) {
        journal->readNothing();
        file->attachRecorder(journal);
        return true;
    }
    // The records as loaded: the change-on-disk guard keeps the file holding
    // them until the first save, which the first entry precedes. Shared, not
    // copied: they hold no data file, which would hold the journal holding them.
    const QList<SubjectFile> loaded = records;
    const auto pointersTo = [](const QList<SubjectFile> &records) {
        QList<const SubjectFile *> pointers;
        pointers.reserve(records.size());
        for (const SubjectFile &record : records)
            pointers.append(&record);
        return pointers;
    };
    // Read on whichever thread reads first, with the filter of the load.
    journal->belongsIf([loaded, stories, pointersTo](ChangeJournal &read) {
        return JournalReconciler::isJournalOf(read, pointersTo(loaded), stories);
    });
    if (access == JournalAccess::ReadWrite) {
        const QWeakPointer<DataFile> weak = file;
        // Entries made after the load, by programs that write the file at the
        // same time, are not this one's to gainsay.
        const qint64 loadedUpTo = journal->lastEntryId();
        // The start takes no reference to the file, whose last one must not
        // go on the journal's worker: the file waits for the start before it
        // goes.
        DataFile *const held = file.data();
        journal->startWith(
            [loaded, stories, weak, held, loadedUpTo, pointersTo](ChangeJournal &started) {
                // Neither are any, once another program saved the file: the save
                // of this change will fail.
                const bool asLoaded = !weak.isNull() && held->isUnchangedOnDisk();
                // Under the filter of the load, as the records were loaded.
                return JournalReconciler::reconcile(started, pointersTo(loaded), stories,
                                                    asLoaded ? loadedUpTo : 0);
            });
    }
    file->attachRecorder(journal);
    return true;
}

void JournalAttacher::prefetch(const DataFile &file, int recentChanges) const
{
    if (ChangeJournal *journal = FileJournal::of(file)) {
        journal->prefetchRecentChanges(recentChanges);
        journal->close();
    }
}
