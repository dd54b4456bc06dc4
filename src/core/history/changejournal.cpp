#include "core/history/changejournal.h"

#include "core/history/historystatus.h"
#include "core/history/journallocation.h"
#include "core/history/linkrefusingvfs.h"
#include "core/storage/companionfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <sqlite3.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QString driver = QStringLiteral("QSQLITE");
// How long a change waits for another program's hold on the journal: long
// enough for another Quillmar to finish its entry, or its start on a busy
// machine, short enough that a journal locked by another program does not
// hold up the save. The window waits less, as a keystroke must not wait.
constexpr int busyTimeoutMSecs = 1000;
constexpr int windowBusyTimeoutMSecs = 150;
// Another program's start records every story of a large file; on a busy
// machine that takes seconds. A change waits for it rather than go
// unrecorded, and the window does not wait at all: its start runs on the
// journal's worker.
constexpr int startWaitMSecs = 60000;
constexpr std::chrono::milliseconds burstPause{1000};
// 3 added the digests of the stories; a journal of 2 gains them at its first
// load that finds them missing. 4 stores the entries' texts compactly; the
// entries of earlier versions are stored so at the first write.
constexpr int schemaVersion = 4;
constexpr int firstSchemaWithDigests = 3;
// Committed entries survive a killed process; only a power cut may lose the
// last ones, which the next load reconciles.
const QString normalSync = QStringLiteral("PRAGMA synchronous=NORMAL");
// SQLite's default.
constexpr int walAutoCheckpointPages = 1000;
// A page holds a few entries; a story's original takes one or two.
constexpr int journalPageBytes = 1024;

// SQLite's primary result codes of a damaged file.
const QString corruptCode = QStringLiteral("11");
const QString notADatabaseCode = QStringLiteral("26");

const QString commonColumns =
    QStringLiteral("id, time, subject, trialcode, occurrence, field, value_before, value_after, "
                   "origin, target, session");
// How the texts are stored; a journal of an earlier version, only read,
// stores them as they are.
const QString packingColumns =
    QStringLiteral("packing, before_of, after_prefix, after_suffix, after_digest");
const QString earlierPacking = QStringLiteral("0, 0, 0, 0, NULL");
// The entries of a journal of an earlier version gain these at its first write.
const QStringList packingDefinitions = {
    QStringLiteral("packing INTEGER NOT NULL DEFAULT 0"),
    QStringLiteral("before_of INTEGER NOT NULL DEFAULT 0"),
    QStringLiteral("depth INTEGER NOT NULL DEFAULT 0"),
    QStringLiteral("after_prefix INTEGER NOT NULL DEFAULT 0"),
    QStringLiteral("after_suffix INTEGER NOT NULL DEFAULT 0"),
    QStringLiteral("after_digest BLOB"),
};

QString currentTime()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Null strings would be stored as NULL, and read back as empty all the same;
// empty text keeps the columns NOT NULL.
QVariant text(const QString &value)
{
    return value.isNull() ? QString(QLatin1String("")) : value;
}

// The stored texts: value_before and value_after from column values on,
// the packing columns from column packing on.
StoredEntry storedAt(const QSqlQuery &query, int values, int packing)
{
    StoredEntry stored;
    stored.valueBefore = query.value(values);
    stored.valueAfter = query.value(values + 1);
    stored.packing = query.value(packing).toInt();
    stored.beforeOf = query.value(packing + 1).toLongLong();
    stored.afterPrefix = query.value(packing + 2).toInt();
    stored.afterSuffix = query.value(packing + 3).toInt();
    stored.afterDigest = query.value(packing + 4).toByteArray();
    return stored;
}

QString chainOf(const StoryKey &story, const QString &field)
{
    return story.subject + QChar(0) + story.trialcode + QChar(0) +
           QString::number(story.occurrence) + QChar(0) + field;
}

// The names of the columns of the entries; empty when they cannot be read.
std::optional<QStringList> entryColumns(QSqlQuery &query)
{
    if (!query.exec(QStringLiteral("PRAGMA table_info(entries)")))
        return std::nullopt;
    QStringList names;
    while (query.next())
        names.append(query.value(1).toString());
    if (query.lastError().isValid())
        return std::nullopt;
    return names;
}

std::optional<bool> hasPackingColumns(QSqlQuery &query)
{
    const std::optional<QStringList> names = entryColumns(query);
    if (!names)
        return std::nullopt;
    return names->contains(QStringLiteral("after_digest"));
}

QString unreadableReason(qint64 id)
{
    return QCoreApplication::translate("ChangeJournal",
                                       "the journal's entry %1 cannot be read back: an entry it "
                                       "builds on is missing or damaged")
        .arg(id);
}

bool isDamaged(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == corruptCode || code == notADatabaseCode;
}

QString textOf(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
}

QString reasonOf(const QSqlError &error)
{
    return QCoreApplication::translate("ChangeJournal", "the journal could not be used (%1)")
        .arg(textOf(error));
}

// SQLite's primary result code of a write refused, in the low byte of an extended one.
bool isReadOnly(const QSqlError &error)
{
    return (error.nativeErrorCode().toInt() & 0xff) == 8;
}

// SQLite's primary result code of a lock held by another connection.
bool isBusy(const QSqlError &error)
{
    return (error.nativeErrorCode().toInt() & 0xff) == 5;
}

QString logUnusableReason(const QString &detail)
{
    return QCoreApplication::translate("ChangeJournal",
                                       "the journal's write-ahead log cannot work in this folder "
                                       "(%1)")
        .arg(detail);
}

void hide(const QString &path)
{
#ifdef Q_OS_WIN
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(native.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
#else
    Q_UNUSED(path)
#endif
}

// SQLite keeps three files open for each journal, and thousands of data files
// may be loaded at once: only the journals used last stay open, the others
// open again at their next use. A connection belongs to the thread that
// opened it, and so does its place in this list: each thread closes only
// its own.
constexpr qsizetype openJournalLimit = 16;

QList<ChangeJournal *> &openJournals()
{
    thread_local QList<ChangeJournal *> journals;
    return journals;
}

// Qt SQL registers its teardown at its first look at the drivers, unguarded:
// two workers looking first at once register it twice, and then each run
// registers it anew, so that the application's end never returns. The first
// look is made once, while any other thread waits for it.
bool isDriverAvailable()
{
    static const bool available = QSqlDatabase::isDriverAvailable(driver);
    return available;
}

} // namespace

ChangeJournal::ChangeJournal(const QString &dataFilePath, const QString &canonicalPath,
                             JournalAccess access, HistoryStatus &status)
    : m_dataFilePath(dataFilePath)
    , m_canonicalPath(canonicalPath)
    , m_access(access)
    , m_status(status)
    , m_connection(QStringLiteral("quillmar-history-%1").arg(quintptr(this), 0, 16))
{}

ChangeJournal::~ChangeJournal()
{
    // The worker's tasks use this journal to their end.
    m_worker.reset();
    close();
}

int ChangeJournal::busyTimeout() const
{
    const bool windowThread = m_startsOnWorker && !m_worker->isCurrentThread();
    return windowThread ? windowBusyTimeoutMSecs : busyTimeoutMSecs;
}

QString ChangeJournal::connectOptions() const
{
    return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout());
}

bool ChangeJournal::isEnabled()
{
    return qEnvironmentVariableIsEmpty("QUILLMAR_NO_HISTORY");
}

// As openForReading() finds, or fails to find, the journal.
bool ChangeJournal::hasAnythingToRead(const QString &dataFilePath, const QString &canonicalPath)
{
    // The read says that it cannot read.
    if (!isDriverAvailable())
        return true;
    bool beside = false;
    QString whyElsewhere;
    const QString path = JournalLocation::of(dataFilePath, canonicalPath, &beside, &whyElsewhere);
    return QFileInfo::exists(path) ||
           (!whyElsewhere.isEmpty() &&
            QFileInfo::exists(JournalLocation::besideDataFile(dataFilePath)));
}

bool ChangeJournal::ensureReadable()
{
    // Another file's journal is not opened again to be ignored again.
    if (m_belonging == false && !m_starting && !m_started) {
        m_readFailure.clear();
        return false;
    }
    return ensureConnected() && belongs();
}

bool ChangeJournal::ensureConnected()
{
    m_readFailure.clear();
    // A journal open for writing is read through that connection.
    return connect(m_open == Connection::None ? Connection::Reading : m_open);
}

bool ChangeJournal::ensureWritable()
{
    if (m_access == JournalAccess::ReadOnly)
        return false;
    if (!connect(Connection::Writing))
        return false;
    if (!start())
        return false;
    // Setting a damaged journal aside while starting closed it.
    return connect(Connection::Writing);
}

bool ChangeJournal::connect(Connection kind)
{
    QList<ChangeJournal *> &journals = openJournals();
    if (m_open == kind) {
        journals.move(journals.indexOf(this), journals.size() - 1);
        return true;
    }
    close();
    if (!(kind == Connection::Reading ? openForReading() : openForWriting())) {
        close();
        return false;
    }
    journals.append(this);
    while (journals.size() > openJournalLimit)
        journals.first()->close();
    return true;
}

// The originals go in before the first change of a story, also into a
// journal started anew after a damaged one was set aside.
bool ChangeJournal::start()
{
    if (m_started || m_starting || !m_start)
        return true;
    m_starting = true;
    const int setAsides = m_setAsides;
    bool started = startOnce();
    if (!started && m_setAsides != setAsides)
        started = startOnce();
    m_starting = false;
    m_started = started;
    // The records as loaded are held no longer than needed; the journal in
    // use is the file's now.
    if (started) {
        m_start = nullptr;
        m_belongs = nullptr;
        m_belonging.reset();
    }
    return started;
}

// Under the write lock from the first read on: another program's start or
// change cannot come between what this one reads and what it records.
bool ChangeJournal::startOnce()
{
    return connect(Connection::Writing) && beginStart() && endStart(m_start(*this));
}

bool ChangeJournal::beginStart()
{
    if (m_startTransaction)
        return true;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Another program's start holds the lock while it records every story's
    // original; a change of this one waits for it rather than go unrecorded.
    // Two programs start on one file at once only rarely.
    query.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(startWaitMSecs));
    const bool begun = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    const QSqlError error = query.lastError();
    query.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(busyTimeout()));
    if (!begun) {
        query = QSqlQuery();
        handleFailure(error);
        return false;
    }
    m_startTransaction = true;
    return true;
}

bool ChangeJournal::endStart(bool commit)
{
    if (!m_startTransaction)
        return commit;
    m_startTransaction = false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (commit && query.exec(QStringLiteral("COMMIT")))
        return true;
    const QSqlError error = query.lastError();
    query.exec(QStringLiteral("ROLLBACK"));
    query = QSqlQuery();
    if (commit)
        handleFailure(error);
    return false;
}

// A journal read before its start was brought in line with the file may be
// one another file of this name left: nothing of it may pass for this file's
// history, its originals above all.
bool ChangeJournal::belongs()
{
    if (m_started || m_starting || m_checkingBelonging || !m_belongs)
        return true;
    if (!m_belonging) {
        m_checkingBelonging = true;
        const bool belonging = m_belongs(*this);
        m_checkingBelonging = false;
        // The check's own reads say why it could not tell.
        if (!m_readFailure.isEmpty())
            return false;
        m_belonging = belonging;
        if (!belonging)
            m_status.reportIgnoredForOtherFile(m_dataFilePath, m_path,
                                               m_access == JournalAccess::ReadWrite);
    }
    return *m_belonging;
}

bool ChangeJournal::openForReading()
{
    if (!isDriverAvailable()) {
        readFailed(QCoreApplication::translate("ChangeJournal",
                                               "the SQLite driver of Qt SQL is not installed"));
        return false;
    }
    LinkRefusingVfs::install();
    m_path = JournalLocation::of(m_dataFilePath, m_canonicalPath, &m_beside, &m_whyElsewhere);
    if (m_readNothing)
        return false;
    if (!QFileInfo::exists(m_path)) {
        // An empty history would pass for the one left beside the file.
        if (!m_whyElsewhere.isEmpty() &&
            QFileInfo::exists(JournalLocation::besideDataFile(m_dataFilePath)))
            m_status.reportOff(m_dataFilePath, m_whyElsewhere);
        return false;
    }
    // What a planted link leads to is nobody's history of this file.
    if (const QString refusal = linkRefusal(); !refusal.isEmpty()) {
        readFailed(refusal);
        return false;
    }
    // Without a log, the journal holds all it has in its own file, which is
    // read as it stands: a connection of its own would leave a log and its
    // index beside it. With a log (another program writes, or one was
    // killed), the connection reads through the log that is there.
    m_readAsItStands = !QFileInfo::exists(m_path + QStringLiteral("-wal"));
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connection);
    m_open = Connection::Reading;
    if (m_readAsItStands) {
        QUrl location = QUrl::fromLocalFile(m_path);
        location.setQuery(QStringLiteral("immutable=1"));
        db.setDatabaseName(location.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    } else {
        db.setDatabaseName(m_path);
        db.setConnectOptions(connectOptions() + QStringLiteral(";QSQLITE_OPEN_READONLY"));
    }
    if (!db.open()) {
        readFailed(reasonOf(db.lastError()));
        return false;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        readFailed(reasonOf(query.lastError()));
        return false;
    }
    // A journal whose making was cut off before its tables holds no entry.
    m_readSchema = query.value(0).toInt();
    if (m_readSchema == 0)
        return false;
    // By its columns, not its version: a program of an earlier version that
    // wrote to the journal set the version back.
    const std::optional<bool> packed = hasPackingColumns(query);
    if (!packed) {
        readFailed(reasonOf(query.lastError()));
        return false;
    }
    m_packedColumns = *packed;
    if (!m_setAsideSaid)
        m_status.reportOn(m_dataFilePath, m_path, m_beside, m_whyElsewhere);
    return true;
}

bool ChangeJournal::openForWriting()
{
    bool setAside = false;
    while (!tryOpenForWriting(&setAside)) {
        if (!setAside)
            return false;
        close();
    }
    return true;
}

bool ChangeJournal::tryOpenForWriting(bool *setAside)
{
    *setAside = false;
    if (!isDriverAvailable()) {
        m_status.reportOff(m_dataFilePath,
                           QCoreApplication::translate(
                               "ChangeJournal", "the SQLite driver of Qt SQL is not installed"));
        return false;
    }
    LinkRefusingVfs::install();
    m_path = JournalLocation::of(m_dataFilePath, m_canonicalPath, &m_beside, &m_whyElsewhere);
    // SQLite writes its log beside the journal.
    if (m_beside && !QFileInfo(QFileInfo(m_path).absolutePath()).isWritable()) {
        m_status.reportOff(
            m_dataFilePath,
            QCoreApplication::translate("ChangeJournal",
                                        "the folder %1 is read-only; its journal is only read")
                .arg(QDir::toNativeSeparators(QFileInfo(m_path).absolutePath())));
        return false;
    }
    if (!m_beside && !QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        m_status.reportOff(
            m_dataFilePath,
            QCoreApplication::translate("ChangeJournal", "the folder %1 cannot be created")
                .arg(QDir::toNativeSeparators(QFileInfo(m_path).absolutePath())));
        return false;
    }
    if (const QString refusal = linkRefusal(); !refusal.isEmpty()) {
        m_status.reportOff(m_dataFilePath, refusal);
        return false;
    }
    const CompanionFile::Permissions permissions = companionPermissions();
    bool existed = QFileInfo::exists(m_path);
    // Left empty by a crash, a full disk or someone's hand: it holds nothing to keep.
    const bool foundEmpty = existed && QFileInfo(m_path).size() == 0;
    if (!existed) {
        // Made here, so that it never has SQLite's wider permissions; one
        // that another program made meanwhile is taken as it is.
        QString failure;
        if (!CompanionFile::create(m_path, {}, permissions, &failure)) {
            existed = QFileInfo::exists(m_path) && CompanionFile::refusal(m_path).isEmpty();
            if (!existed) {
                m_status.reportOff(m_dataFilePath, failure);
                return false;
            }
        }
    }
    m_logMayBeEmpty = !QFileInfo::exists(m_path + QStringLiteral("-wal"));
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connection);
    m_open = Connection::Writing;
    db.setDatabaseName(m_path);
    db.setConnectOptions(connectOptions());
    if (!db.open()) {
        handleFailure(db.lastError());
        return false;
    }
    QSqlQuery query(db);
    // A journal being made holds nothing yet, so making it waits for no disk
    // flush: one cut short by a power cut is set aside as damaged. Its pages
    // are small, since each of its tables takes one at least and the journal
    // of a small file holds little more.
    const QStringList making = {QStringLiteral("PRAGMA synchronous=OFF"),
                                QStringLiteral("PRAGMA page_size=%1").arg(journalPageBytes)};
    const QString writeAheadLog = QStringLiteral("PRAGMA journal_mode=WAL");
    // The tables are made once, in one transaction with one commit. The
    // agreement with the file is that of earlier versions: the triggers keep
    // it true for them.
    const QStringList tables = {
        QStringLiteral("BEGIN"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS entries (id INTEGER PRIMARY KEY, "
                       "time TEXT NOT NULL, subject TEXT NOT NULL, trialcode TEXT NOT NULL, "
                       "occurrence INTEGER NOT NULL, field TEXT NOT NULL, "
                       "value_before TEXT NOT NULL, value_after TEXT NOT NULL, "
                       "origin TEXT NOT NULL, target INTEGER NOT NULL DEFAULT 0, "
                       "session TEXT NOT NULL, %1)")
            .arg(packingDefinitions.join(QStringLiteral(", "))),
        QStringLiteral("CREATE INDEX IF NOT EXISTS entries_by_story ON entries "
                       "(subject, trialcode, occurrence, field, id)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS stories (subject TEXT NOT NULL, "
                       "trialcode TEXT NOT NULL, occurrence INTEGER NOT NULL, "
                       "original BLOB NOT NULL, row BLOB NOT NULL, "
                       "PRIMARY KEY (subject, trialcode, occurrence))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS agreement (id INTEGER PRIMARY KEY "
                       "CHECK (id = 1), file_stamp TEXT NOT NULL, stories TEXT NOT NULL)"),
        // In the database itself, so that no program's entry can leave a
        // stale agreement behind, whatever its version.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS entry_added AFTER INSERT ON entries "
                       "BEGIN DELETE FROM agreement; END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS entry_continued AFTER UPDATE ON entries "
                       "BEGIN DELETE FROM agreement; END"),
    };
    // In the same transaction: a journal cut off in its upgrade is the
    // earlier version's still, and upgraded at the next write.
    const QStringList upgraded = {
        QStringLiteral("PRAGMA user_version=%1").arg(schemaVersion),
        QStringLiteral("COMMIT"),
    };
    const auto execAll = [&query](const QStringList &statements) {
        return std::all_of(statements.cbegin(), statements.cend(),
                           [&query](const QString &statement) { return query.exec(statement); });
    };
    const auto hasTables = [&query] {
        return query.exec(QStringLiteral("PRAGMA user_version")) && query.next() &&
               query.value(0).toInt() == schemaVersion;
    };
    // Whether this connection made the tables of a file it found empty, and
    // not another Quillmar that was making the same journal at that moment.
    bool madeTables = false;
    std::optional<QSqlError> upgradeError;
    const auto upgrade = [&] {
        upgradeError = packEarlierEntries(query);
        return !upgradeError && execAll(upgraded);
    };
    const auto makeTables = [&] {
        if (!foundEmpty)
            return execAll(tables) && upgrade();
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return false;
        if (hasTables())
            return query.exec(QStringLiteral("COMMIT"));
        madeTables = true;
        return execAll(tables.mid(1)) && upgrade();
    };
    // Where the log cannot work, SQLite keeps the mode it had and says so
    // only in its answer; the journal is then not used at all.
    QString refusedMode;
    const auto refusesLog = [&query, &refusedMode] {
        if (query.next() && query.value(0).toString() != QLatin1String("wal"))
            refusedMode = query.value(0).toString();
        return !refusedMode.isEmpty();
    };
    // Two programs that switch a new journal to the log at one moment each
    // hold a shared lock the other's switch waits for; SQLite breaks that
    // deadlock by refusing one of them at once, without its busy wait. The
    // refused one tries again until the other's switch is through, as long
    // as it would wait for the other's start.
    const auto switchToLog = [&] {
        QDeadlineTimer deadline(m_started ? busyTimeout() : startWaitMSecs);
        while (!query.exec(writeAheadLog)) {
            if (!isBusy(query.lastError()) || deadline.hasExpired())
                return false;
            QThread::msleep(2);
        }
        return true;
    };
    if (!execAll(existed && !foundEmpty ? QStringList() : making) || !switchToLog() ||
        refusesLog() || (!hasTables() && !makeTables()) || !execAll({normalSync})) {
        const QSqlError error = upgradeError ? *upgradeError : query.lastError();
        query = QSqlQuery();
        db = QSqlDatabase();
        if (!refusedMode.isEmpty()) {
            const QString detail =
                QCoreApplication::translate("ChangeJournal", "SQLite keeps it in %1 mode")
                    .arg(refusedMode);
            m_status.reportOff(m_dataFilePath, logUnusableReason(detail));
            return false;
        }
        *setAside = handleFailure(error);
        return false;
    }
    query.finish();
    checkpointOnWorker();
    if (!existed)
        hide(m_path);
    // A note of an earlier version's agreement, or one left behind by a
    // journal removed by hand, is not this journal's.
    forgetAgreementNote();
    // A journal made before it took its data file's permissions gets them
    // now, and so do the log and its index that SQLite made with the
    // journal's mode, though not its group.
    for (const QString &companion : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        CompanionFile::conform(m_path + companion, permissions);
    if (foundEmpty && madeTables)
        m_status.reportStartedInEmpty(m_dataFilePath, m_path);
    m_packedColumns = true;
    m_insert.emplace(db);
    m_insert->prepare(QStringLiteral("INSERT INTO entries (time, subject, trialcode, occurrence, "
                                     "field, value_before, value_after, origin, target, session, "
                                     "packing, before_of, depth, after_prefix, after_suffix, "
                                     "after_digest) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // An entry that a later one of its field builds on stays as it is: the
    // burst goes on in an entry of its own.
    m_continue.emplace(db);
    m_continue->prepare(QStringLiteral(
        "UPDATE entries SET value_after = ?, packing = ?, after_prefix = ?, after_suffix = ?, "
        "after_digest = ?, time = ? WHERE id = ? AND NOT EXISTS (SELECT 1 FROM entries AS later "
        "WHERE later.subject = ? AND later.trialcode = ? AND later.occurrence = ? "
        "AND later.field = ? AND later.id > ?)"));
    m_lastOfField.emplace(db);
    m_lastOfField->prepare(QStringLiteral(
        "SELECT id, depth, after_digest FROM entries WHERE subject = ? AND trialcode = ? "
        "AND occurrence = ? AND field = ? ORDER BY id DESC LIMIT 1"));
    // What became of the journal set aside is said until the next change.
    if (!m_setAsideSaid)
        m_status.reportOn(m_dataFilePath, m_path, m_beside, m_whyElsewhere);
    return true;
}

// Rows are updated as the walk over them goes on: no update moves a row
// in the order of the walk, which follows the index of the fields.
std::optional<QSqlError> ChangeJournal::packEarlierEntries(QSqlQuery &query)
{
    const std::optional<QStringList> names = entryColumns(query);
    if (!names)
        return query.lastError();
    for (const QString &definition : packingDefinitions) {
        if (!names->contains(definition.section(u' ', 0, 0)) &&
            !query.exec(QStringLiteral("ALTER TABLE entries ADD COLUMN %1").arg(definition)))
            return query.lastError();
    }
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT id, subject, trialcode, occurrence, field, origin, "
                                  "value_before, value_after, depth, after_digest FROM entries "
                                  "ORDER BY subject, trialcode, occurrence, field, id")))
        return rows.lastError();
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE entries SET value_before = ?, value_after = ?, "
                                  "packing = ?, before_of = ?, depth = ?, after_prefix = ?, "
                                  "after_suffix = ?, after_digest = ? WHERE id = ?"));
    QString chain;
    std::optional<StoredEntry::Previous> previous;
    while (rows.next()) {
        HistoryEntry entry;
        entry.id = rows.value(0).toLongLong();
        entry.story = {rows.value(1).toString(), rows.value(2).toString(), rows.value(3).toInt()};
        entry.field = rows.value(4).toString();
        if (const QString ofRow = chainOf(entry.story, entry.field); ofRow != chain) {
            chain = ofRow;
            previous.reset();
        }
        // Stored compactly already, by a program of this version.
        if (!rows.isNull(9)) {
            previous =
                StoredEntry::Previous{entry.id, rows.value(8).toInt(), rows.value(9).toByteArray()};
            continue;
        }
        entry.origin = ChangeOrigins::fromName(rows.value(5).toString());
        entry.before = rows.value(6).toString();
        entry.after = rows.value(7).toString();
        const StoredEntry stored = StoredEntry::of(entry, previous);
        for (const QVariant &value :
             {stored.valueBefore, stored.valueAfter, QVariant(stored.packing),
              QVariant(stored.beforeOf), QVariant(stored.depth), QVariant(stored.afterPrefix),
              QVariant(stored.afterSuffix), QVariant(stored.afterDigest), QVariant(entry.id)})
            update.addBindValue(value);
        if (!update.exec())
            return update.lastError();
        previous = StoredEntry::Previous{entry.id, stored.depth, stored.afterDigest};
    }
    if (rows.lastError().isValid())
        return rows.lastError();
    return std::nullopt;
}

void ChangeJournal::close()
{
    openJournals().removeOne(this);
    m_insert.reset();
    m_continue.reset();
    m_lastOfField.reset();
    m_linked.reset();
    m_packedColumns = false;
    m_burst.reset();
    m_open = Connection::None;
    m_readAsItStands = false;
    // Closing rolls back a start that did not end.
    m_startTransaction = false;
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool ChangeJournal::handleFailure(const QSqlError &error)
{
    // A program that only reads leaves a damaged journal where it is.
    if (!isDamaged(error) || m_open != Connection::Writing) {
        // A journal that may be written and still refuses writes lacks the
        // log's shared index, which SQLite could not make here.
        const bool logUnusable = isReadOnly(error) && QFileInfo(m_path).isWritable();
        m_status.reportOff(m_dataFilePath,
                           logUnusable ? logUnusableReason(textOf(error)) : reasonOf(error));
        return false;
    }
    return setAside(SetAsideReason::Damaged);
}

void ChangeJournal::readFailed(const QString &reason)
{
    m_readFailure = reason;
    m_status.reportOff(m_dataFilePath, reason);
}

bool ChangeJournal::setAsideForOtherFile()
{
    waitUntilRecorded();
    if (!ensureWritable())
        return false;
    return setAside(SetAsideReason::OtherFile);
}

bool ChangeJournal::setAside(SetAsideReason reason)
{
    close();
    const bool damaged = reason == SetAsideReason::Damaged;
    const QString setAsidePath =
        damaged ? JournalLocation::setAsideName(m_path) : JournalLocation::otherFileName(m_path);
    if (!QFile::rename(m_path, setAsidePath)) {
        const char *const cannot =
            damaged ? QT_TRANSLATE_NOOP("ChangeJournal",
                                        "the journal %1 is damaged and cannot be set aside")
                    : QT_TRANSLATE_NOOP("ChangeJournal",
                                        "the journal %1 was written for another file of this "
                                        "name and cannot be set aside");
        m_status.reportOff(m_dataFilePath, QCoreApplication::translate("ChangeJournal", cannot)
                                               .arg(QDir::toNativeSeparators(m_path)));
        return false;
    }
    // The log and its index belong to the damaged file; beside a new journal
    // they would be taken for its own.
    for (const QString &companion : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(m_path + companion))
            QFile::rename(m_path + companion, setAsidePath + companion);
    }
    forgetAgreementNote();
    m_started = false;
    ++m_setAsides;
    m_setAsideSaid = true;
    if (damaged)
        m_status.reportSetAside(m_dataFilePath, setAsidePath);
    else
        m_status.reportSetAsideForOtherFile(m_dataFilePath, setAsidePath);
    return true;
}

// What the worker records is reported by the thread that makes the changes,
// in order with what it records itself: reports of two threads would reach
// their receivers out of order.
void ChangeJournal::report(const HistoryEntry &entry)
{
    if (m_startsOnWorker && m_worker->isCurrentThread()) {
        const std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_unreported.append(entry);
        return;
    }
    m_status.reportRecorded(m_dataFilePath, entry);
}

void ChangeJournal::deliverReports()
{
    QList<HistoryEntry> entries;
    {
        const std::lock_guard<std::mutex> lock(m_pendingMutex);
        entries.swap(m_unreported);
    }
    for (const HistoryEntry &entry : std::as_const(entries))
        m_status.reportRecorded(m_dataFilePath, entry);
}

bool ChangeJournal::record(HistoryEntry &entry)
{
    deliverReports();
    const QString time = currentTime();
    const Clock::time_point madeAt = Clock::now();
    if (m_startsOnWorker && m_access == JournalAccess::ReadWrite) {
        std::unique_lock<std::mutex> lock(m_pendingMutex);
        // Until the worker's start ends, only it uses the journal's state.
        if (m_startRunning || (!m_started && m_start)) {
            m_pending.append({entry, time, madeAt, std::exchange(m_burstEndPending, false)});
            QHash<QString, QString> &originals = m_pendingOriginals[entry.story];
            if (!originals.contains(entry.field))
                originals.insert(entry.field, entry.before);
            if (m_startRunning)
                return true;
            m_startRunning = true;
            lock.unlock();
            // A connection belongs to the thread that opened it.
            close();
            m_worker->post([this] { startWithPendingChanges(); });
            return true;
        }
    }
    return recordAt(entry, time, madeAt);
}

void ChangeJournal::recordInBackground()
{
    if (m_startsOnWorker)
        return;
    m_worker = std::make_unique<JournalWorker>();
    m_startsOnWorker = true;
}

void ChangeJournal::waitUntilRecorded()
{
    if (!m_startsOnWorker || m_worker->isCurrentThread())
        return;
    std::unique_lock<std::mutex> lock(m_pendingMutex);
    m_startEnded.wait(lock, [this] { return !m_startRunning; });
}

bool ChangeJournal::isStarting()
{
    const std::lock_guard<std::mutex> lock(m_pendingMutex);
    return m_startRunning;
}

std::optional<QString> ChangeJournal::pendingOriginal(const StoryKey &story, const QString &field)
{
    const std::lock_guard<std::mutex> lock(m_pendingMutex);
    if (!m_startRunning)
        return std::nullopt;
    const QHash<QString, QString> fields = m_pendingOriginals.value(story);
    const auto original = fields.constFind(field);
    return original == fields.cend() ? std::nullopt : std::optional<QString>(*original);
}

void ChangeJournal::startWithPendingChanges()
{
    for (;;) {
        QList<PendingChange> pending;
        {
            const std::lock_guard<std::mutex> lock(m_pendingMutex);
            pending.swap(m_pending);
        }
        for (PendingChange &change : pending) {
            if (change.endsBurstBefore) {
                m_burst.reset();
                m_handedBurst.reset();
            }
            // A start that failed is not tried again for each change waiting:
            // the save waits for the worker. History off says why, and the
            // next change tries again.
            if (!recordAt(change.entry, change.time, change.madeAt) && !m_started)
                break;
        }
        if (!pending.isEmpty())
            continue;
        const std::optional<Burst> burst = m_burst;
        // The thread that makes the next change opens the journal again.
        close();
        {
            const std::lock_guard<std::mutex> lock(m_pendingMutex);
            m_handedBurst = burst;
            if (!m_pending.isEmpty())
                continue;
            if (std::exchange(m_burstEndPending, false))
                m_handedBurst.reset();
            m_startRunning = false;
            m_pendingOriginals.clear();
        }
        m_startEnded.notify_all();
        m_status.reportStartEnded(m_dataFilePath);
        return;
    }
}

bool ChangeJournal::recordAt(HistoryEntry &entry, const QString &time, Clock::time_point madeAt)
{
    const int setAsides = m_setAsides;
    if (!ensureWritable())
        return false;
    // The burst typed while the start ran goes on over this thread's connection.
    if (m_handedBurst)
        m_burst = std::exchange(m_handedBurst, std::nullopt);
    entry.time = time;
    entry.session = m_status.session();
    const bool continues = entry.origin == ChangeOrigin::Typing && m_burst &&
                           m_burst->story == entry.story && m_burst->field == entry.field &&
                           madeAt - m_burst->lastKey < burstPause;
    bool continued = false;
    if (continues) {
        StoredEntry stored = m_burst->stored;
        stored.setAfter(m_burst->before, entry.after);
        for (const QVariant &value :
             {stored.valueAfter, QVariant(stored.packing), QVariant(stored.afterPrefix),
              QVariant(stored.afterSuffix), QVariant(stored.afterDigest), QVariant(entry.time),
              QVariant(m_burst->id), text(entry.story.subject), text(entry.story.trialcode),
              QVariant(entry.story.occurrence), text(entry.field), QVariant(m_burst->id)})
            m_continue->addBindValue(value);
        if (const std::optional<QSqlError> error = execChange(*m_continue)) {
            if (handleFailure(*error))
                return recordAt(entry, time, madeAt);
            return false;
        }
        continued = m_continue->numRowsAffected() > 0;
        if (continued) {
            entry.id = m_burst->id;
            entry.before = m_burst->before;
            m_burst->stored = stored;
            m_burst->lastKey = madeAt;
        }
    }
    if (!continued) {
        StoredEntry stored;
        if (!insert(entry, &stored))
            return false;
        m_burst.reset();
        if (entry.origin == ChangeOrigin::Typing)
            m_burst = Burst{entry.id, entry.story, entry.field, entry.before, stored, madeAt};
    }
    // What became of a journal set aside by this change is said until the next one.
    if (m_setAsides == setAsides) {
        m_setAsideSaid = false;
        m_status.reportOn(m_dataFilePath, m_path, m_beside, m_whyElsewhere);
    }
    report(entry);
    return true;
}

void ChangeJournal::bindInsert(const HistoryEntry &entry, const StoredEntry &stored)
{
    m_insert->addBindValue(entry.time);
    m_insert->addBindValue(text(entry.story.subject));
    m_insert->addBindValue(text(entry.story.trialcode));
    m_insert->addBindValue(entry.story.occurrence);
    m_insert->addBindValue(text(entry.field));
    m_insert->addBindValue(stored.valueBefore);
    m_insert->addBindValue(stored.valueAfter);
    m_insert->addBindValue(ChangeOrigins::name(entry.origin));
    m_insert->addBindValue(entry.target);
    m_insert->addBindValue(entry.session);
    m_insert->addBindValue(stored.packing);
    m_insert->addBindValue(stored.beforeOf);
    m_insert->addBindValue(stored.depth);
    m_insert->addBindValue(stored.afterPrefix);
    m_insert->addBindValue(stored.afterSuffix);
    m_insert->addBindValue(stored.afterDigest);
}

std::optional<QSqlError> ChangeJournal::previousOf(const HistoryEntry &entry,
                                                   std::optional<StoredEntry::Previous> *previous)
{
    previous->reset();
    // An original builds on nothing.
    if (entry.origin == ChangeOrigin::Original)
        return std::nullopt;
    for (const QVariant &value : {text(entry.story.subject), text(entry.story.trialcode),
                                  QVariant(entry.story.occurrence), text(entry.field)})
        m_lastOfField->addBindValue(value);
    if (!m_lastOfField->exec())
        return m_lastOfField->lastError();
    if (m_lastOfField->next())
        *previous = StoredEntry::Previous{m_lastOfField->value(0).toLongLong(),
                                          m_lastOfField->value(1).toInt(),
                                          m_lastOfField->value(2).toByteArray()};
    else if (m_lastOfField->lastError().isValid())
        return m_lastOfField->lastError();
    m_lastOfField->finish();
    return std::nullopt;
}

bool ChangeJournal::insert(HistoryEntry &entry, StoredEntry *stored)
{
    std::optional<StoredEntry::Previous> previous;
    std::optional<QSqlError> error = previousOf(entry, &previous);
    if (!error) {
        *stored = StoredEntry::of(entry, previous);
        bindInsert(entry, *stored);
        error = execChange(*m_insert);
    }
    if (error) {
        if (handleFailure(*error) && ensureWritable())
            return insert(entry, stored);
        return false;
    }
    entry.id = m_insert->lastInsertId().toLongLong();
    return true;
}

// The write lock is taken by the change itself, and the note of earlier versions
// removed while it is held: an agreement noted before the change cannot outlive it,
// and none can be noted between the change and its commit.
std::optional<QSqlError> ChangeJournal::execChange(QSqlQuery &change)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const bool intoEmptyLog = m_logMayBeEmpty && beginIntoEmptyLog();
    if (!intoEmptyLog && !db.transaction())
        return db.lastError();
    std::optional<QSqlError> error;
    if (!change.exec())
        error = change.lastError();
    else {
        forgetAgreementNote();
        if (!db.commit())
            error = db.lastError();
    }
    if (error)
        db.rollback();
    if (intoEmptyLog)
        flushAsUsual();
    return error;
}

// The log that a connection finds missing it makes anew, and its first write
// would wait for two flushes to disk, at the first keystroke into a story.
// Such a log holds no earlier frames that a power cut could mix with new
// ones, so that write goes without them, as a commit goes without a flush
// anyway; the flushes follow at the next checkpoint. Checked under the write
// lock; a log already written to is written as usual.
bool ChangeJournal::beginIntoEmptyLog()
{
    m_logMayBeEmpty = false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Without waiting: a journal locked by another program is waited for
    // once, by the change as usual.
    const bool writeLocked = query.exec(QStringLiteral("PRAGMA busy_timeout=0")) &&
                             query.exec(QStringLiteral("PRAGMA synchronous=OFF")) &&
                             query.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")) &&
                             query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    query.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(busyTimeout()));
    if (writeLocked) {
        if (QFileInfo(m_path + QStringLiteral("-wal")).size() == 0)
            return true;
        query.exec(QStringLiteral("ROLLBACK"));
    }
    flushAsUsual();
    return false;
}

void ChangeJournal::flushAsUsual()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    query.exec(normalSync);
    query.exec(QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(walAutoCheckpointPages));
    checkpointOnWorker();
}

// Set after SQLite's own, which it replaces.
void ChangeJournal::checkpointOnWorker()
{
    if (!m_startsOnWorker)
        return;
    const QVariant handle = QSqlDatabase::database(m_connection, false).driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    if (sqlite3 *db = *static_cast<sqlite3 *const *>(handle.data()))
        sqlite3_wal_hook(db, &ChangeJournal::walCommitted, this);
}

int ChangeJournal::walCommitted(void *journal, sqlite3 *, const char *, int pages)
{
    auto *changes = static_cast<ChangeJournal *>(journal);
    if (pages < walAutoCheckpointPages)
        return SQLITE_OK;
    {
        const std::lock_guard<std::mutex> lock(changes->m_pendingMutex);
        if (std::exchange(changes->m_checkpointPosted, true))
            return SQLITE_OK;
    }
    changes->m_worker->post([changes] { changes->checkpoint(); });
    return SQLITE_OK;
}

// Over a connection of its own: the one that writes belongs to another
// thread. A checkpoint that readers hold up is tried again at a later commit.
void ChangeJournal::checkpoint()
{
    const QString connection = m_connection + QStringLiteral("-checkpoint");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection);
        db.setDatabaseName(m_path);
        db.setConnectOptions(connectOptions());
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(normalSync);
            query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        }
    }
    QSqlDatabase::removeDatabase(connection);
    const std::lock_guard<std::mutex> lock(m_pendingMutex);
    m_checkpointPosted = false;
}

bool ChangeJournal::recordAll(QList<HistoryEntry> &entries,
                              const QHash<StoryKey, StoryDigest> &digests)
{
    if (entries.isEmpty() && digests.isEmpty())
        return true;
    waitUntilRecorded();
    if (!ensureWritable())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // The start commits all it records at its end.
    const bool inStart = m_starting;
    if (inStart ? !beginStart() : !db.transaction()) {
        if (!inStart)
            handleFailure(db.lastError());
        return false;
    }
    const auto fail = [&](const QSqlError &error) {
        if (inStart)
            endStart(false);
        else
            db.rollback();
        handleFailure(error);
        return false;
    };
    const QString time = currentTime();
    // Entries of one field in this batch build on each other.
    QHash<QString, std::optional<StoredEntry::Previous>> previousOfField;
    for (HistoryEntry &entry : entries) {
        entry.time = time;
        entry.session = m_status.session();
        const QString chain = chainOf(entry.story, entry.field);
        auto previous = previousOfField.find(chain);
        if (previous == previousOfField.end()) {
            std::optional<StoredEntry::Previous> last;
            if (const std::optional<QSqlError> error = previousOf(entry, &last))
                return fail(*error);
            previous = previousOfField.insert(chain, last);
        }
        const StoredEntry stored = StoredEntry::of(entry, *previous);
        bindInsert(entry, stored);
        if (!m_insert->exec())
            return fail(m_insert->lastError());
        entry.id = m_insert->lastInsertId().toLongLong();
        *previous = StoredEntry::Previous{entry.id, stored.depth, stored.afterDigest};
    }
    if (const std::optional<QSqlError> error = insertDigests(digests))
        return fail(*error);
    if (inStart)
        return true;
    forgetAgreementNote();
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        handleFailure(error);
        return false;
    }
    m_burst.reset();
    // Originals and reconciliations tell what a load found, not a change.
    for (const HistoryEntry &entry : std::as_const(entries)) {
        if (entry.origin != ChangeOrigin::Original && entry.origin != ChangeOrigin::Reconcile)
            report(entry);
    }
    return true;
}

std::optional<QSqlError> ChangeJournal::insertDigests(const QHash<StoryKey, StoryDigest> &digests)
{
    if (digests.isEmpty())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO stories "
                                 "(subject, trialcode, occurrence, original, row) "
                                 "VALUES (?, ?, ?, ?, ?)"));
    for (auto digest = digests.cbegin(); digest != digests.cend(); ++digest) {
        query.addBindValue(text(digest.key().subject));
        query.addBindValue(text(digest.key().trialcode));
        query.addBindValue(digest.key().occurrence);
        query.addBindValue(digest->original);
        query.addBindValue(digest->row);
        if (!query.exec())
            return query.lastError();
    }
    return std::nullopt;
}

QHash<StoryKey, StoryDigest> ChangeJournal::storyDigests()
{
    waitUntilRecorded();
    QHash<StoryKey, StoryDigest> digests;
    // A journal of an earlier version, only read, has no table of them.
    if (!ensureReadable() ||
        (m_open == Connection::Reading && m_readSchema < firstSchemaWithDigests))
        return digests;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT subject, trialcode, occurrence, original, row "
                                   "FROM stories"))) {
        const QSqlError error = query.lastError();
        query = QSqlQuery();
        m_readFailure = reasonOf(error);
        handleFailure(error);
        return {};
    }
    while (query.next()) {
        digests.insert(
            {query.value(0).toString(), query.value(1).toString(), query.value(2).toInt()},
            {query.value(3).toByteArray(), query.value(4).toByteArray()});
    }
    // A page that cannot be read ends the rows as the last one does.
    if (query.lastError().isValid()) {
        const QSqlError error = query.lastError();
        query = QSqlQuery();
        m_readFailure = reasonOf(error);
        handleFailure(error);
        return {};
    }
    return digests;
}

void ChangeJournal::recordEdit(const StoryKey &story, const QString &field, const QString &before,
                               const QString &after, const ChangeCause &cause)
{
    HistoryEntry entry;
    entry.story = story;
    entry.field = field;
    entry.before = before;
    entry.after = after;
    entry.origin = cause.origin;
    entry.target = cause.target;
    record(entry);
}

void ChangeJournal::endBurst()
{
    if (m_startsOnWorker) {
        const std::lock_guard<std::mutex> lock(m_pendingMutex);
        if (m_startRunning) {
            m_burstEndPending = true;
            return;
        }
        m_handedBurst.reset();
    }
    m_burst.reset();
}

QList<HistoryEntry> ChangeJournal::select(const QString &condition, const QVariantList &values)
{
    QList<HistoryEntry> found;
    // What is found is held whole anyway, and so may the last after of each field be.
    LastAfters lastAfters;
    selectEach(
        condition, values, [&found](const HistoryEntry &entry) { found.append(entry); },
        &lastAfters);
    return found;
}

void ChangeJournal::selectEach(const QString &condition, const QVariantList &values,
                               const std::function<void(const HistoryEntry &)> &visit,
                               LastAfters *lastAfters)
{
    waitUntilRecorded();
    if (!ensureReadable())
        return;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(
        QStringLiteral("SELECT %1, %2 FROM entries %3")
            .arg(commonColumns, m_packedColumns ? packingColumns : earlierPacking, condition));
    for (const QVariant &value : values)
        query.addBindValue(value);
    bool read = query.exec();
    qint64 unreadable = 0;
    if (read) {
        while (query.next()) {
            const std::optional<HistoryEntry> entry = entryAt(query, lastAfters);
            if (!entry) {
                unreadable = query.value(0).toLongLong();
                break;
            }
            visit(*entry);
        }
        // A page that cannot be read ends the rows as the last one does.
        read = !query.lastError().isValid();
    }
    if (read && unreadable != 0) {
        query = QSqlQuery();
        readFailed(unreadableReason(unreadable));
        return;
    }
    if (!read) {
        const QSqlError error = query.lastError();
        query = QSqlQuery();
        m_readFailure = reasonOf(error);
        handleFailure(error);
        return;
    }
    // Read as it stood, the journal may have been written to meanwhile.
    if (m_readAsItStands && QFileInfo::exists(m_path + QStringLiteral("-wal")))
        readFailed(QCoreApplication::translate(
            "ChangeJournal", "the journal was written to while it was read; read it again"));
}

std::optional<HistoryEntry> ChangeJournal::entryAt(const QSqlQuery &query, LastAfters *lastAfters)
{
    HistoryEntry entry;
    entry.id = query.value(0).toLongLong();
    entry.time = query.value(1).toString();
    entry.story = {query.value(2).toString(), query.value(3).toString(), query.value(4).toInt()};
    entry.field = query.value(5).toString();
    entry.origin = ChangeOrigins::fromName(query.value(8).toString());
    entry.target = query.value(9).toLongLong();
    entry.session = query.value(10).toString();
    const StoredEntry stored = storedAt(query, 6, 11);
    const QString chain = chainOf(entry.story, entry.field);
    std::optional<QString> after;
    if (entry.origin == ChangeOrigin::Original) {
        // An original is stored once, as its value after.
        after = stored.after(QString());
        if (after)
            entry.before = *after;
    } else {
        std::optional<QString> linked;
        if (stored.packing & StoredEntry::BeforeLinked)
            linked = afterOf(stored.beforeOf, entry.id, chain, lastAfters, 0);
        const std::optional<QString> before = stored.before(linked);
        if (before) {
            entry.before = *before;
            after = stored.after(*before);
        }
    }
    if (!after)
        return std::nullopt;
    entry.after = *after;
    if (lastAfters)
        lastAfters->insert(chain, {entry.id, entry.after});
    return entry;
}

std::optional<QString> ChangeJournal::afterOf(qint64 id, qint64 laterId, const QString &chain,
                                              const LastAfters *lastAfters, int links)
{
    // A link leads back, to an entry of the same field, within a chain no
    // longer than any this program writes.
    constexpr int mostLinks = 64;
    if (id <= 0 || id >= laterId || links > mostLinks)
        return std::nullopt;
    if (lastAfters) {
        const auto last = lastAfters->constFind(chain);
        if (last != lastAfters->cend() && last->first == id)
            return last->second;
    }
    if (!m_linked) {
        m_linked.emplace(QSqlDatabase::database(m_connection, false));
        m_linked->setForwardOnly(true);
        m_linked->prepare(QStringLiteral("SELECT subject, trialcode, occurrence, field, origin, "
                                         "value_before, value_after, %1 FROM entries WHERE id = ?")
                              .arg(packingColumns));
    }
    m_linked->addBindValue(id);
    if (!m_linked->exec() || !m_linked->next()) {
        m_linked->finish();
        return std::nullopt;
    }
    const StoryKey story{m_linked->value(0).toString(), m_linked->value(1).toString(),
                         m_linked->value(2).toInt()};
    const QString field = m_linked->value(3).toString();
    const ChangeOrigin origin = ChangeOrigins::fromName(m_linked->value(4).toString());
    const StoredEntry stored = storedAt(*m_linked, 5, 7);
    m_linked->finish();
    if (chainOf(story, field) != chain)
        return std::nullopt;
    if (origin == ChangeOrigin::Original)
        return stored.after(QString());
    std::optional<QString> linked;
    if (stored.packing & StoredEntry::BeforeLinked)
        linked = afterOf(stored.beforeOf, id, chain, nullptr, links + 1);
    const std::optional<QString> before = stored.before(linked);
    return before ? stored.after(*before) : std::nullopt;
}

qint64 ChangeJournal::lastEntryId()
{
    waitUntilRecorded();
    if (!ensureConnected())
        return 0;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("SELECT MAX(id) FROM entries")) || !query.next()) {
        const QSqlError error = query.lastError();
        query = QSqlQuery();
        m_readFailure = reasonOf(error);
        handleFailure(error);
        return 0;
    }
    return query.value(0).toLongLong();
}

QList<HistoryEntry> ChangeJournal::entries()
{
    return select(QStringLiteral("ORDER BY id"), {});
}

QList<HistoryEntry> ChangeJournal::entriesOf(const StoryKey &story)
{
    return select(QStringLiteral("WHERE subject = ? AND trialcode = ? AND occurrence = ? "
                                 "ORDER BY id"),
                  {text(story.subject), text(story.trialcode), story.occurrence});
}

QList<HistoryEntry> ChangeJournal::originals(const QString &subject)
{
    if (subject.isNull())
        return select(QStringLiteral("WHERE origin = 'original' ORDER BY id"), {});
    return select(QStringLiteral("WHERE subject = ? AND origin = 'original' ORDER BY id"),
                  {text(subject)});
}

void ChangeJournal::forEachLatestEntry(const std::function<void(const HistoryEntry &)> &visit)
{
    selectEach(QStringLiteral("WHERE id IN (SELECT MAX(id) FROM entries "
                              "GROUP BY subject, trialcode, occurrence, field) ORDER BY id"),
               {}, visit);
}

QList<HistoryEntry> ChangeJournal::recentChanges(int count)
{
    waitUntilRecorded();
    if (m_prefetchedChanges && m_prefetchedCount == count) {
        const QList<HistoryEntry> prefetched = *m_prefetchedChanges;
        m_prefetchedChanges.reset();
        return prefetched;
    }
    // Oldest first, so that each builds on the one before it.
    return select(QStringLiteral("WHERE id IN (SELECT id FROM entries "
                                 "WHERE origin NOT IN ('original', 'reconcile') "
                                 "ORDER BY id DESC LIMIT ?) ORDER BY id"),
                  {count});
}

void ChangeJournal::prefetchRecentChanges(int count)
{
    m_prefetchedChanges = recentChanges(count);
    m_prefetchedCount = count;
}

CompanionFile::Permissions ChangeJournal::companionPermissions() const
{
    return m_beside ? CompanionFile::of(m_dataFilePath) : CompanionFile::userOnly();
}

QString ChangeJournal::linkRefusal() const
{
    for (const QString &companion :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        if (const QString refusal = CompanionFile::refusal(m_path + companion); !refusal.isEmpty())
            return refusal;
    }
    return {};
}

// Removing a link removes the link alone.
void ChangeJournal::forgetAgreementNote()
{
    QFile::remove(m_path + QStringLiteral("-agreed"));
}
