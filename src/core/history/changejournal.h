#pragma once

#include "core/data/editrecorder.h"
#include "core/data/journalaccess.h"
#include "core/history/historyentry.h"
#include "core/history/journalworker.h"
#include "core/history/storedentry.h"
#include "core/history/storydigest.h"
#include "core/storage/companionfile.h"

#include <QHash>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class HistoryStatus;
struct sqlite3;

// The change journal of one data file: an SQLite database (write-ahead log,
// busy timeout) with one entry per change of a story's field. The journal
// never stops a save: whatever goes wrong (missing, unreadable, locked, full
// disk) turns the history off for that change, HistoryStatus says why, and
// the next change tries again. A damaged journal is set aside under a time
// stamp and a new one started, never deleted, by a program that writes.
//
// Reading creates nothing: an existing journal is read as it stands, without
// a log or locks of its own, and a file without one has no history to read.
// The journal is made, or opened for writing, at the first entry.
class ChangeJournal : public EditRecorder
{
public:
    // The journal reports to status, which outlives it.
    ChangeJournal(const QString &dataFilePath, const QString &canonicalPath, JournalAccess access,
                  HistoryStatus &status);
    ~ChangeJournal() override;

    ChangeJournal(const ChangeJournal &) = delete;
    ChangeJournal &operator=(const ChangeJournal &) = delete;

    // False when the environment variable QUILLMAR_NO_HISTORY is set (the
    // benchmarks compare with and without the journal).
    static bool isEnabled();
    // Whether a journal that only reads would find anything of the data
    // file's to read or to report: not where nothing lies where its journal
    // would be.
    static bool hasAnythingToRead(const QString &dataFilePath, const QString &canonicalPath);
    // For a program that only reads and found nothing to read at the load: a
    // journal made since is another program's account of changes after it,
    // and is not read; none needs the records as loaded.
    void readNothing() { m_readNothing = true; }

    // Where the journal lives; empty before its first use.
    QString path() const { return m_path; }

    using Start = std::function<bool(ChangeJournal &)>;
    // The start is called once, before the first entry of this journal is
    // committed, to bring the journal in line with its data file as it was
    // loaded (its originals, the edits of other programs) through
    // recordAll(). Until it returns true no entry is taken, and the next one
    // calls it again. It runs where the journal writes, on its worker once
    // recordInBackground() was called, and reads no settings there.
    void startWith(const Start &start) { m_start = start; }
    // Asked once, at the first read before the start, whether the journal
    // was written for the data file as it was loaded. A journal that was not
    // is read as empty and left as it is, and HistoryStatus says so; a
    // program that writes sets it aside at its start.
    void belongsIf(const std::function<bool(ChangeJournal &)> &belongs) { m_belongs = belongs; }

    // From now on the start runs on the journal's worker, and so do the
    // checkpoints of its log: the thread that makes the first change goes
    // on at once. Changes made while the start runs wait in memory and are
    // committed after it, in order, with the time they were made.
    void recordInBackground() override;
    // Returns once a start running on the worker has ended, with the changes
    // made meanwhile committed (or given up, as HistoryStatus says). The
    // file's save waits for it, so that the originals precede the change.
    void waitUntilRecorded() override;
    // Reports, on the calling thread and in order, the entries that the
    // worker recorded since the last call; record() calls it first.
    void deliverReports();
    // Whether a start runs on the worker now; what it records cannot be read
    // before it ends, and reading waits for it.
    bool isStarting();
    // While the start runs: the value of the story's field before the first
    // change made meanwhile, which the start records as its original.
    std::optional<QString> pendingOriginal(const StoryKey &story, const QString &field);

    // Fills in the entry's id, time and session and commits it. Typing into
    // the field of the last typing entry within a second continues that
    // entry (one entry per burst, which keeps the burst's before). False when
    // the history is off, and always for a journal that is only read. An
    // entry made while the start runs on the worker is taken in order and
    // true returned; it gets its id when it is committed.
    bool record(HistoryEntry &entry);
    // Commits every entry in one transaction, together with the digests of
    // the stories whose originals it records (or that a journal of an earlier
    // version holds without them).
    bool recordAll(QList<HistoryEntry> &entries, const QHash<StoryKey, StoryDigest> &digests = {});
    // A record's change, as record() takes it.
    void recordEdit(const StoryKey &story, const QString &field, const QString &before,
                    const QString &after, const ChangeCause &cause) override;
    // The next typing starts an entry of its own (a cursor jump, a story switch).
    void endBurst() override;

    // Oldest first; empty when the file has no journal or it cannot be read
    // (then readFailure() says why).
    QList<HistoryEntry> entries();
    QList<HistoryEntry> entriesOf(const StoryKey &story);
    // Every original entry, oldest first; only the subject's when one is named.
    QList<HistoryEntry> originals(const QString &subject = QString());
    // Hands the last entry of every field of every story to visit, one at a
    // time, so that a large journal is never held at once.
    void forEachLatestEntry(const std::function<void(const HistoryEntry &)> &visit);
    // What the journal knows of the stories it holds; empty for the stories
    // of a journal of an earlier version.
    QHash<StoryKey, StoryDigest> storyDigests();
    // The journal was written for another file of this name: a program that
    // writes sets it aside, never deletes it, and the next use starts a new
    // one. False when it could not be set aside.
    bool setAsideForOtherFile();
    // The last count entries that are no originals nor reconciliations, oldest first.
    QList<HistoryEntry> recentChanges(int count);
    // The id of the last entry, whichever file the journal was written for;
    // 0 when there is none.
    qint64 lastEntryId();
    // Reads them now, on a worker, for the first recentChanges() of count.
    void prefetchRecentChanges(int count);
    // Why the last read did not read the whole journal; empty when it did,
    // also when there was no journal to read.
    QString readFailure() const { return m_readFailure; }

    // Closes the connection of this thread: a journal brought in line with
    // its file on a worker is let go there, and the thread that uses it
    // next opens it again.
    void close();

private:
    using Clock = std::chrono::steady_clock;

    struct Burst
    {
        qint64 id = 0;
        StoryKey story;
        QString field;
        QString before;
        // How the entry is stored; its before stays while the burst goes on.
        StoredEntry stored;
        Clock::time_point lastKey;
    };

    // A change made while the start ran on the worker.
    struct PendingChange
    {
        HistoryEntry entry;
        QString time;
        Clock::time_point madeAt;
        bool endsBurstBefore = false;
    };

    enum class Connection
    {
        None,
        Reading,
        Writing,
    };

    // False when there is nothing to read, it cannot be read or it is
    // another file's.
    bool ensureReadable();
    // The same, whichever file the journal was written for.
    bool ensureConnected();
    // Opens the journal for writing, making it where there is none, and
    // starts it. False when the history is off.
    bool ensureWritable();
    bool connect(Connection kind);
    // For connections opened on the calling thread, in milliseconds.
    int busyTimeout() const;
    QString connectOptions() const;
    bool start();
    bool startOnce();
    // The start's transaction, begun once and committed (or, with commit
    // false, rolled back) at its end; true when what it recorded is committed.
    bool beginStart();
    bool endStart(bool commit);
    // Earlier versions noted an agreement with the file beside the journal;
    // an entry voids it.
    void forgetAgreementNote();
    // The journal's and its companions' permissions: the data file's beside
    // it, the user's own in the data location.
    CompanionFile::Permissions companionPermissions() const;
    // Why the journal must not be opened: a link or another kind of file at
    // its place or at its companions'.
    QString linkRefusal() const;
    bool openForReading();
    // Tries again once for each damaged journal set aside on the way.
    bool openForWriting();
    bool recordAt(HistoryEntry &entry, const QString &time, Clock::time_point madeAt);
    void report(const HistoryEntry &entry);
    // On the worker: the start with the changes made until it ended.
    void startWithPendingChanges();
    // The log's checkpoints, as SQLite's own would make them, but on the
    // worker; SQLite calls walCommitted after each commit.
    void checkpointOnWorker();
    static int walCommitted(void *journal, sqlite3 *db, const char *name, int pages);
    void checkpoint();
    // One try; setAside tells whether it failed on a damaged journal that it set aside.
    bool tryOpenForWriting(bool *setAside);
    // Whether the journal is the data file's, as far as the reads before its
    // start can tell; false also when that could not be read.
    bool belongs();
    // Reports the failure; a damaged journal that is open for writing is set
    // aside so that the next attempt starts a new one. True when it was.
    bool handleFailure(const QSqlError &error);
    void readFailed(const QString &reason);
    enum class SetAsideReason
    {
        Damaged,
        OtherFile,
    };
    // False when the journal could not be renamed.
    bool setAside(SetAsideReason reason);
    void bindInsert(const HistoryEntry &entry, const StoredEntry &stored);
    // The last entry of the entry's field, which it may build on.
    std::optional<QSqlError> previousOf(const HistoryEntry &entry,
                                        std::optional<StoredEntry::Previous> *previous);
    // Within the transaction that makes the tables: entries of an earlier
    // version are stored compactly, and gain the columns that needs.
    std::optional<QSqlError> packEarlierEntries(QSqlQuery &query);
    // Within the open transaction; the error when it fails.
    std::optional<QSqlError> insertDigests(const QHash<StoryKey, StoryDigest> &digests);
    bool insert(HistoryEntry &entry, StoredEntry *stored);
    // Executes one change in a transaction of its own; the error when it fails.
    std::optional<QSqlError> execChange(QSqlQuery &change);
    bool beginIntoEmptyLog();
    void flushAsUsual();
    // The id and the after of the last entry read of each field, by field.
    using LastAfters = QHash<QString, std::pair<qint64, QString>>;
    QList<HistoryEntry> select(const QString &condition, const QVariantList &values);
    // lastAfters, where given, spares reading again the entries that later
    // ones of the same field build on.
    void selectEach(const QString &condition, const QVariantList &values,
                    const std::function<void(const HistoryEntry &)> &visit,
                    LastAfters *lastAfters = nullptr);
    // Empty when its texts cannot be read back whole.
    std::optional<HistoryEntry> entryAt(const QSqlQuery &query, LastAfters *lastAfters);
    // The after of entry id of the field chain, which entry laterId builds
    // on, following the links before it.
    std::optional<QString> afterOf(qint64 id, qint64 laterId, const QString &chain,
                                   const LastAfters *lastAfters, int links);

    QString m_dataFilePath;
    QString m_canonicalPath;
    JournalAccess m_access;
    HistoryStatus &m_status;
    QString m_connection;
    QString m_path;
    Connection m_open = Connection::None;
    // Read from its file alone: no log was beside it when it was opened.
    bool m_readAsItStands = false;
    bool m_readNothing = false;
    // The schema version of the journal open for reading.
    int m_readSchema = 0;
    // The entries have the columns of compactly stored texts.
    bool m_packedColumns = false;
    Start m_start;
    bool m_starting = false;
    bool m_startTransaction = false;
    // The start was made into the journal now in use.
    bool m_started = false;
    std::function<bool(ChangeJournal &)> m_belongs;
    // What m_belongs answered; unknown before the first read.
    std::optional<bool> m_belonging;
    bool m_checkingBelonging = false;
    // How many journals were set aside.
    int m_setAsides = 0;
    QString m_readFailure;
    // The log was missing when the connection opened.
    bool m_logMayBeEmpty = false;
    bool m_beside = false;
    // Why the journal is not beside the data file, when its folder is on a
    // network drive.
    QString m_whyElsewhere;
    // What became of a journal set aside is said, and no later change recorded.
    bool m_setAsideSaid = false;
    std::optional<QSqlQuery> m_insert;
    std::optional<QSqlQuery> m_continue;
    std::optional<QSqlQuery> m_lastOfField;
    std::optional<QSqlQuery> m_linked;
    std::optional<Burst> m_burst;
    std::optional<QList<HistoryEntry>> m_prefetchedChanges;
    int m_prefetchedCount = 0;

    bool m_startsOnWorker = false;
    std::unique_ptr<JournalWorker> m_worker;
    // Guards what follows, shared by the thread that makes changes and the worker.
    std::mutex m_pendingMutex;
    std::condition_variable m_startEnded;
    bool m_startRunning = false;
    QList<PendingChange> m_pending;
    // Recorded on the worker, not yet reported.
    QList<HistoryEntry> m_unreported;
    QHash<StoryKey, QHash<QString, QString>> m_pendingOriginals;
    bool m_burstEndPending = false;
    // The burst typed while the start ran, continued by the next change.
    std::optional<Burst> m_handedBurst;
    bool m_checkpointPosted = false;
};
