#pragma once

#include "core/history/historyentry.h"
#include "core/history/journalaccess.h"

#include <QElapsedTimer>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <optional>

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
class ChangeJournal
{
public:
    ChangeJournal(const QString &dataFilePath, const QString &canonicalPath, JournalAccess access);
    ~ChangeJournal();

    ChangeJournal(const ChangeJournal &) = delete;
    ChangeJournal &operator=(const ChangeJournal &) = delete;

    // False when the environment variable QUILLMAR_NO_HISTORY is set (the
    // benchmarks compare with and without the journal).
    static bool isEnabled();

    // Where the journal lives; empty before its first use.
    QString path() const { return m_path; }

    // Called once, before the first entry of this journal is committed, to
    // bring the journal in line with its data file as it was loaded (its
    // originals, the edits of other programs) through recordAll(). Until it
    // returns true no entry is taken, and the next one calls it again.
    void startWith(const std::function<bool(ChangeJournal &)> &start) { m_start = start; }

    // Fills in the entry's id, time and session and commits it. Typing into
    // the field of the last typing entry within a second continues that
    // entry (one entry per burst, which keeps the burst's before). False when
    // the history is off, and always for a journal that is only read.
    bool record(HistoryEntry &entry);
    // Commits every entry in one transaction.
    bool recordAll(QList<HistoryEntry> &entries);
    // The next typing starts an entry of its own (a cursor jump, a story switch).
    void endBurst();

    // Oldest first; empty when the file has no journal or it cannot be read
    // (then readFailure() says why).
    QList<HistoryEntry> entries();
    QList<HistoryEntry> entriesOf(const StoryKey &story);
    // Every original entry, oldest first; only the subject's when one is named.
    QList<HistoryEntry> originals(const QString &subject = QString());
    // Hands the last entry of every field of every story to visit, one at a
    // time, so that a large journal is never held at once.
    void forEachLatestEntry(const std::function<void(const HistoryEntry &)> &visit);
    // The last count entries that are no originals nor reconciliations, oldest first.
    QList<HistoryEntry> recentChanges(int count);
    // The id of the last entry; 0 when there is none.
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
    struct Burst
    {
        qint64 id = 0;
        StoryKey story;
        QString field;
        QString before;
        QElapsedTimer sinceLastKey;
    };

    enum class Connection
    {
        None,
        Reading,
        Writing,
    };

    // False when there is nothing to read or it cannot be read.
    bool ensureReadable();
    // Opens the journal for writing, making it where there is none, and
    // starts it. False when the history is off.
    bool ensureWritable();
    bool connect(Connection kind);
    bool start();
    // Earlier versions noted an agreement with the file beside the journal;
    // an entry voids it.
    void forgetAgreementNote();
    bool openForReading();
    bool openForWriting();
    // Reports the failure; a damaged journal that is open for writing is set
    // aside so that the next attempt starts a new one. True when it was.
    bool handleFailure(const QSqlError &error);
    void readFailed(const QString &reason);
    // False when the damaged journal could not be renamed.
    bool setAside();
    void bindInsert(const HistoryEntry &entry);
    bool insert(HistoryEntry &entry);
    // Executes one change in a transaction of its own; the error when it fails.
    std::optional<QSqlError> execChange(QSqlQuery &change);
    bool beginIntoEmptyLog();
    void flushAsUsual();
    QList<HistoryEntry> select(const QString &condition, const QVariantList &values);
    void selectEach(const QString &condition, const QVariantList &values,
                    const std::function<void(const HistoryEntry &)> &visit);

    QString m_dataFilePath;
    QString m_canonicalPath;
    JournalAccess m_access;
    QString m_connection;
    QString m_path;
    Connection m_open = Connection::None;
    // Read from its file alone: no log was beside it when it was opened.
    bool m_readAsItStands = false;
    std::function<bool(ChangeJournal &)> m_start;
    bool m_starting = false;
    // The start was made into the journal now in use.
    bool m_started = false;
    bool m_setAside = false;
    QString m_readFailure;
    // The log was missing when the connection opened.
    bool m_logMayBeEmpty = false;
    bool m_beside = false;
    std::optional<QSqlQuery> m_insert;
    std::optional<QSqlQuery> m_continue;
    std::optional<Burst> m_burst;
    std::optional<QList<HistoryEntry>> m_prefetchedChanges;
    int m_prefetchedCount = 0;
};
