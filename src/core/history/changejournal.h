#pragma once

#include "core/history/companionfile.h"
#include "core/history/historyentry.h"
#include "core/history/storydigest.h"

#include <QElapsedTimer>
#include <QHash>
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
// stamp and a new one started, never deleted.
class ChangeJournal
{
public:
    ChangeJournal(const QString &dataFilePath, const QString &canonicalPath);
    ~ChangeJournal();

    ChangeJournal(const ChangeJournal &) = delete;
    ChangeJournal &operator=(const ChangeJournal &) = delete;

    // False when the environment variable QUILLMAR_NO_HISTORY is set (the
    // benchmarks compare with and without the journal).
    static bool isEnabled();

    // Where the journal lives; empty before its first use.
    QString path() const { return m_path; }

    // Fills in the entry's id, time and session and commits it. Typing into
    // the field of the last typing entry within a second continues that
    // entry (one entry per burst, which keeps the burst's before). False when
    // the history is off.
    bool record(HistoryEntry &entry);
    // Commits every entry in one transaction, together with the digests of
    // the stories whose originals it records (or that a journal of an earlier
    // version holds without them).
    bool recordAll(QList<HistoryEntry> &entries, const QHash<StoryKey, StoryDigest> &digests = {});
    // The next typing starts an entry of its own (a cursor jump, a story switch).
    void endBurst();

    // Oldest first; empty when the history is off.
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
    // The journal was written for another file of this name: it is set aside,
    // never deleted, and the next use starts a new one. False when it could
    // not be set aside.
    bool setAsideForOtherFile();
    // The last count entries that are no originals nor reconciliations, oldest first.
    QList<HistoryEntry> recentChanges(int count);
    // Reads them now, on a worker, for the first recentChanges() of count.
    void prefetchRecentChanges(int count);

    // Closes the connection of this thread: a journal brought in line with
    // its file on a worker is let go there, and the thread that uses it
    // next opens it again.
    void close();

    // What the data file was last found to hold: its stamp and a digest of
    // its stories. While the agreement holds, the file holds exactly the last
    // entry of every field of every story, so a load need not compare them.
    // Any new or continued entry, by any program, voids it.
    struct Agreement
    {
        QString fileStamp;
        QString stories;
    };
    bool holdsAgreement(const Agreement &agreement);
    // Notes where the journal stands, before its entries are compared with
    // the file: agree() keeps the agreement only if no other program made
    // an entry since.
    void beginAgreement();
    bool agree(const Agreement &agreement);

private:
    struct Burst
    {
        qint64 id = 0;
        StoryKey story;
        QString field;
        QString before;
        QElapsedTimer sinceLastKey;
    };

    bool ensureOpen();
    // The agreement is also noted in a small file beside the journal, which
    // a check of thousands of unchanged files reads in place of thousands of
    // databases. Only a program that holds the journal's write lock writes
    // or removes the note, and every change removes it before it commits.
    QString agreementNotePath() const;
    bool agreementNoted(const Agreement &agreement);
    void noteAgreement(const Agreement &agreement);
    void forgetAgreementNote();
    bool agreementOnDiskIs(const Agreement &agreement);
    // The journal's and its companions' permissions: the data file's beside
    // it, the user's own in the data location.
    CompanionFile::Permissions companionPermissions() const;
    // Why the journal must not be opened: a link or another kind of file at
    // its place or at its companions'.
    QString linkRefusal() const;
    bool open();
    // Reports the failure; a damaged journal is set aside so that the next
    // attempt starts a new one. True when it was damaged.
    bool handleFailure(const QSqlError &error);
    enum class SetAsideReason
    {
        Damaged,
        OtherFile,
    };
    // False when the journal could not be renamed.
    bool setAside(SetAsideReason reason);
    void bindInsert(const HistoryEntry &entry);
    // Within the open transaction; the error when it fails.
    std::optional<QSqlError> insertDigests(const QHash<StoryKey, StoryDigest> &digests);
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
    QString m_connection;
    QString m_path;
    bool m_open = false;
    // The log was missing when the connection opened.
    bool m_logMayBeEmpty = false;
    bool m_beside = false;
    // Why the journal is not beside the data file, when its folder is on a
    // network drive.
    QString m_whyElsewhere;
    // A journal was set aside, and no change recorded since.
    bool m_setAside = false;
    std::optional<QSqlQuery> m_insert;
    std::optional<QSqlQuery> m_continue;
    std::optional<Burst> m_burst;
    // The journal's data version when beginAgreement() was called.
    std::optional<qint64> m_agreementBase;
    std::optional<QList<HistoryEntry>> m_prefetchedChanges;
    int m_prefetchedCount = 0;
};
