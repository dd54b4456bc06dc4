#include "core/history/changejournal.h"

#include "core/history/companionfile.h"
#include "core/history/historystatus.h"
#include "core/history/journallocation.h"
#include "core/history/linkrefusingvfs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>
#include <QVariant>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QString driver = QStringLiteral("QSQLITE");
// Long enough for another Quillmar to finish its entry, short enough that a
// journal locked by another program does not hold up the save.
constexpr int busyTimeoutMSecs = 150;
const QString connectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMSecs);
constexpr qint64 burstPauseMSecs = 1000;
// 3 added the digests of the stories; a journal of 2 gains them at its first
// load that finds them missing.
constexpr int schemaVersion = 3;
// Committed entries survive a killed process; only a power cut may lose the
// last ones, which the next load reconciles.
const QString normalSync = QStringLiteral("PRAGMA synchronous=NORMAL");
// SQLite's default.
constexpr int walAutoCheckpointPages = 1000;

// SQLite's primary result codes of a damaged file.
const QString corruptCode = QStringLiteral("11");
const QString notADatabaseCode = QStringLiteral("26");

const QString columns =
    QStringLiteral("id, time, subject, trialcode, occurrence, field, value_before, value_after, "
                   "origin, target, session");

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

HistoryEntry entryAt(const QSqlQuery &query)
{
    HistoryEntry entry;
    entry.id = query.value(0).toLongLong();
    entry.time = query.value(1).toString();
    entry.story = {query.value(2).toString(), query.value(3).toString(), query.value(4).toInt()};
    entry.field = query.value(5).toString();
    entry.before = query.value(6).toString();
    entry.after = query.value(7).toString();
    entry.origin = ChangeOrigins::fromName(query.value(8).toString());
    // An original is stored once, as its value after.
    if (entry.origin == ChangeOrigin::Original)
        entry.before = entry.after;
    entry.target = query.value(9).toLongLong();
    entry.session = query.value(10).toString();
    return entry;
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

QString logUnusableReason(const QString &detail)
{
    return QCoreApplication::translate("ChangeJournal",
                                       "the journal's write-ahead log cannot work in this folder "
                                       "(%1)")
        .arg(detail);
}

// The whole note, compared byte for byte: a note cut short matches nothing.
QByteArray noteText(const ChangeJournal::Agreement &agreement)
{
    return QStringLiteral("quillmar agreement 1\n%1\n%2")
        .arg(agreement.fileStamp, agreement.stories)
        .toUtf8();
}

// Whether the file at path begins as an SQLite database of its size does: a
// journal cut short or overwritten is not taken on a note's word, so that its
// load finds it damaged and starts a new one with the file's originals.
bool looksLikeWholeDatabase(const QString &path)
{
    QFile file;
    if (!CompanionFile::openForReading(path, file))
        return false;
    const QByteArray header = file.read(100);
    const auto number = [&header](int offset, int bytes) {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | quint8(header.at(offset + i));
        return value;
    };
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return false;
    const qint64 pageSize = number(16, 2) == 1 ? 65536 : number(16, 2);
    if (pageSize < 512 || file.size() % pageSize != 0)
        return false;
    // The page count holds only where the change counter says it does.
    const bool countHolds = number(24, 4) == number(92, 4) && number(28, 4) != 0;
    return !countHolds || file.size() == qint64(number(28, 4)) * pageSize;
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

} // namespace

ChangeJournal::ChangeJournal(const QString &dataFilePath, const QString &canonicalPath)
    : m_dataFilePath(dataFilePath)
    , m_canonicalPath(canonicalPath)
    , m_connection(QStringLiteral("quillmar-history-%1").arg(quintptr(this), 0, 16))
{}

ChangeJournal::~ChangeJournal()
{
    close();
}

bool ChangeJournal::isEnabled()
{
    return qEnvironmentVariableIsEmpty("QUILLMAR_NO_HISTORY");
}

bool ChangeJournal::ensureOpen()
{
    if (m_open) {
        QList<ChangeJournal *> &journals = openJournals();
        journals.move(journals.indexOf(this), journals.size() - 1);
        return true;
    }
    if (!open()) {
        close();
        return false;
    }
    QList<ChangeJournal *> &journals = openJournals();
    journals.append(this);
    while (journals.size() > openJournalLimit)
        journals.first()->close();
    return true;
}

bool ChangeJournal::open()
{
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        HistoryStatus::instance()->reportOff(
            m_dataFilePath, QCoreApplication::translate(
                                "ChangeJournal", "the SQLite driver of Qt SQL is not installed"));
        return false;
    }
    LinkRefusingVfs::install();
    m_path = JournalLocation::of(m_dataFilePath, m_canonicalPath, &m_beside, &m_whyElsewhere);
    if (!m_beside && !QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        HistoryStatus::instance()->reportOff(
            m_dataFilePath,
            QCoreApplication::translate("ChangeJournal", "the folder %1 cannot be created")
                .arg(QDir::toNativeSeparators(QFileInfo(m_path).absolutePath())));
        return false;
    }
    if (const QString refusal = linkRefusal(); !refusal.isEmpty()) {
        HistoryStatus::instance()->reportOff(m_dataFilePath, refusal);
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
                HistoryStatus::instance()->reportOff(m_dataFilePath, failure);
                return false;
            }
        }
    }
    m_logMayBeEmpty = !QFileInfo::exists(m_path + QStringLiteral("-wal"));
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connection);
    db.setDatabaseName(m_path);
    db.setConnectOptions(connectOptions);
    if (!db.open()) {
        handleFailure(db.lastError());
        return false;
    }
    QSqlQuery query(db);
    // A journal being made holds nothing yet, so making it waits for no disk
    // flush: one cut short by a power cut is set aside as damaged.
    const QStringList making = {QStringLiteral("PRAGMA synchronous=OFF")};
    const QString writeAheadLog = QStringLiteral("PRAGMA journal_mode=WAL");
    // The tables are made once: a journal that is only read is not written,
    // so loading thousands of files costs no write to their journals. One
    // transaction makes them all, with one commit.
    const QStringList tables = {
        QStringLiteral("BEGIN"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS entries (id INTEGER PRIMARY KEY, "
                       "time TEXT NOT NULL, subject TEXT NOT NULL, trialcode TEXT NOT NULL, "
                       "occurrence INTEGER NOT NULL, field TEXT NOT NULL, "
                       "value_before TEXT NOT NULL, value_after TEXT NOT NULL, "
                       "origin TEXT NOT NULL, target INTEGER NOT NULL DEFAULT 0, "
                       "session TEXT NOT NULL)"),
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
    const auto makeTables = [&] {
        if (!foundEmpty)
            return execAll(tables);
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return false;
        if (hasTables())
            return query.exec(QStringLiteral("COMMIT"));
        madeTables = true;
        return execAll(tables.mid(1));
    };
    // Where the log cannot work, SQLite keeps the mode it had and says so
    // only in its answer; the journal is then not used at all.
    QString refusedMode;
    const auto refusesLog = [&query, &refusedMode] {
        if (query.next() && query.value(0).toString() != QLatin1String("wal"))
            refusedMode = query.value(0).toString();
        return !refusedMode.isEmpty();
    };
    if (!execAll(existed && !foundEmpty ? QStringList() : making) || !execAll({writeAheadLog}) ||
        refusesLog() || (!hasTables() && !makeTables()) || !execAll({normalSync})) {
        const QSqlError error = query.lastError();
        query = QSqlQuery();
        db = QSqlDatabase();
        if (!refusedMode.isEmpty()) {
            const QString detail =
                QCoreApplication::translate("ChangeJournal", "SQLite keeps it in %1 mode")
                    .arg(refusedMode);
            HistoryStatus::instance()->reportOff(m_dataFilePath, logUnusableReason(detail));
            return false;
        }
        if (handleFailure(error)) {
            close();
            return open();
        }
        return false;
    }
    query.finish();
    if (!existed) {
        hide(m_path);
        // Left behind by a journal removed by hand, it is not this one's.
        forgetAgreementNote();
    }
    // A journal made before it took its data file's permissions gets them
    // now, and so do the log and its index that SQLite made with the
    // journal's mode, though not its group.
    for (const QString &companion : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        CompanionFile::conform(m_path + companion, permissions);
    if (foundEmpty && madeTables)
        HistoryStatus::instance()->reportStartedInEmpty(m_dataFilePath, m_path);
    m_insert.emplace(db);
    m_insert->prepare(QStringLiteral("INSERT INTO entries (time, subject, trialcode, occurrence, "
                                     "field, value_before, value_after, origin, target, session) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    m_continue.emplace(db);
    m_continue->prepare(
        QStringLiteral("UPDATE entries SET value_after = ?, time = ? WHERE id = ?"));
    m_open = true;
    // What became of the journal set aside is said until the next change.
    if (!m_setAside)
        HistoryStatus::instance()->reportOn(m_dataFilePath, m_path, m_beside, m_whyElsewhere);
    return true;
}

void ChangeJournal::close()
{
    openJournals().removeOne(this);
    m_insert.reset();
    m_continue.reset();
    m_burst.reset();
    m_agreementBase.reset();
    m_open = false;
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool ChangeJournal::handleFailure(const QSqlError &error)
{
    if (!isDamaged(error)) {
        // A journal that may be written and still refuses writes lacks the
        // log's shared index, which SQLite could not make here.
        const bool logUnusable = isReadOnly(error) && QFileInfo(m_path).isWritable();
        HistoryStatus::instance()->reportOff(
            m_dataFilePath, logUnusable ? logUnusableReason(textOf(error)) : reasonOf(error));
        return false;
    }
    return setAside(SetAsideReason::Damaged);
}

bool ChangeJournal::setAsideForOtherFile()
{
    if (!ensureOpen())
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
        HistoryStatus::instance()->reportOff(m_dataFilePath,
                                             QCoreApplication::translate("ChangeJournal", cannot)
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
    m_setAside = true;
    if (damaged)
        HistoryStatus::instance()->reportSetAside(m_dataFilePath, setAsidePath);
    else
        HistoryStatus::instance()->reportSetAsideForOtherFile(m_dataFilePath, setAsidePath);
    return true;
}

bool ChangeJournal::record(HistoryEntry &entry)
{
    if (!ensureOpen())
        return false;
    entry.time = currentTime();
    entry.session = HistoryStatus::instance()->session();
    const bool continues = entry.origin == ChangeOrigin::Typing && m_burst &&
                           m_burst->story == entry.story && m_burst->field == entry.field &&
                           m_burst->sinceLastKey.elapsed() < burstPauseMSecs;
    if (continues) {
        m_continue->addBindValue(text(entry.after));
        m_continue->addBindValue(entry.time);
        m_continue->addBindValue(m_burst->id);
        if (const std::optional<QSqlError> error = execChange(*m_continue)) {
            if (handleFailure(*error))
                return record(entry);
            return false;
        }
        entry.id = m_burst->id;
        entry.before = m_burst->before;
        m_burst->sinceLastKey.start();
    } else {
        if (!insert(entry))
            return false;
        m_burst.reset();
        if (entry.origin == ChangeOrigin::Typing) {
            m_burst = Burst{entry.id, entry.story, entry.field, entry.before, {}};
            m_burst->sinceLastKey.start();
        }
    }
    m_setAside = false;
    HistoryStatus::instance()->reportOn(m_dataFilePath, m_path, m_beside, m_whyElsewhere);
    HistoryStatus::instance()->reportRecorded(m_dataFilePath, entry);
    return true;
}

void ChangeJournal::bindInsert(const HistoryEntry &entry)
{
    m_insert->addBindValue(entry.time);
    m_insert->addBindValue(text(entry.story.subject));
    m_insert->addBindValue(text(entry.story.trialcode));
    m_insert->addBindValue(entry.story.occurrence);
    m_insert->addBindValue(text(entry.field));
    m_insert->addBindValue(entry.origin == ChangeOrigin::Original ? text(QString())
                                                                  : text(entry.before));
    m_insert->addBindValue(text(entry.after));
    m_insert->addBindValue(ChangeOrigins::name(entry.origin));
    m_insert->addBindValue(entry.target);
    m_insert->addBindValue(entry.session);
}

bool ChangeJournal::insert(HistoryEntry &entry)
{
    bindInsert(entry);
    if (const std::optional<QSqlError> error = execChange(*m_insert)) {
        if (handleFailure(*error) && ensureOpen())
            return insert(entry);
        return false;
    }
    entry.id = m_insert->lastInsertId().toLongLong();
    return true;
}

// The write lock is taken by the change itself, and the note removed while it
// is held: an agreement noted before the change cannot outlive it, and none
// can be noted between the change and its commit.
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
    query.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(busyTimeoutMSecs));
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
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.exec(normalSync);
    query.exec(QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(walAutoCheckpointPages));
}

bool ChangeJournal::recordAll(QList<HistoryEntry> &entries,
                              const QHash<StoryKey, StoryDigest> &digests)
{
    if (entries.isEmpty() && digests.isEmpty())
        return true;
    if (!ensureOpen())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        handleFailure(db.lastError());
        return false;
    }
    const QString time = currentTime();
    for (HistoryEntry &entry : entries) {
        entry.time = time;
        entry.session = HistoryStatus::instance()->session();
        bindInsert(entry);
        if (!m_insert->exec()) {
            const QSqlError error = m_insert->lastError();
            db.rollback();
            handleFailure(error);
            return false;
        }
        entry.id = m_insert->lastInsertId().toLongLong();
    }
    if (const std::optional<QSqlError> error = insertDigests(digests)) {
        db.rollback();
        handleFailure(*error);
        return false;
    }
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
            HistoryStatus::instance()->reportRecorded(m_dataFilePath, entry);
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
    QHash<StoryKey, StoryDigest> digests;
    if (!ensureOpen())
        return digests;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT subject, trialcode, occurrence, original, row "
                                   "FROM stories"))) {
        const QSqlError error = query.lastError();
        query = QSqlQuery();
        handleFailure(error);
        return digests;
    }
    while (query.next()) {
        digests.insert(
            {query.value(0).toString(), query.value(1).toString(), query.value(2).toInt()},
            {query.value(3).toByteArray(), query.value(4).toByteArray()});
    }
    return digests;
}

void ChangeJournal::endBurst()
{
    m_burst.reset();
}

QList<HistoryEntry> ChangeJournal::select(const QString &condition, const QVariantList &values)
{
    QList<HistoryEntry> found;
    selectEach(condition, values, [&found](const HistoryEntry &entry) { found.append(entry); });
    return found;
}

void ChangeJournal::selectEach(const QString &condition, const QVariantList &values,
                               const std::function<void(const HistoryEntry &)> &visit)
{
    if (!ensureOpen())
        return;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM entries %2").arg(columns, condition));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query = QSqlQuery();
        handleFailure(error);
        return;
    }
    while (query.next())
        visit(entryAt(query));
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
    if (m_prefetchedChanges && m_prefetchedCount == count) {
        const QList<HistoryEntry> prefetched = *m_prefetchedChanges;
        m_prefetchedChanges.reset();
        return prefetched;
    }
    QList<HistoryEntry> recent =
        select(QStringLiteral("WHERE origin NOT IN ('original', 'reconcile') "
                              "ORDER BY id DESC LIMIT ?"),
               {count});
    std::reverse(recent.begin(), recent.end());
    return recent;
}

void ChangeJournal::prefetchRecentChanges(int count)
{
    m_prefetchedChanges = recentChanges(count);
    m_prefetchedCount = count;
}

QString ChangeJournal::agreementNotePath() const
{
    return m_path + QStringLiteral("-agreed");
}

bool ChangeJournal::agreementNoted(const Agreement &agreement)
{
    QFile note;
    const QByteArray expected = noteText(agreement);
    if (!CompanionFile::openForReading(agreementNotePath(), note) ||
        note.read(expected.size() + 1) != expected || !looksLikeWholeDatabase(m_path))
        return false;
    HistoryStatus::instance()->reportOn(m_dataFilePath, m_path, m_beside, m_whyElsewhere);
    return true;
}

// Made anew, without a flush: a note cut short or lost by a crash only sends
// the next load to the journal itself. Whatever is at its place, a link
// among them, goes first and is never written through.
void ChangeJournal::noteAgreement(const Agreement &agreement)
{
    forgetAgreementNote();
    QString failure;
    if (CompanionFile::create(agreementNotePath(), noteText(agreement), companionPermissions(),
                              &failure))
        hide(agreementNotePath());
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

void ChangeJournal::forgetAgreementNote()
{
    QFile::remove(agreementNotePath());
}

// A journal that is not open and has no log beside it holds all it has in
// its own file: it is read as it stands, without locks, a log or its index,
// so that a check of many unchanged files creates and removes no files. Any
// doubt (a log, an error) leaves it to the journal opened as always.
bool ChangeJournal::agreementOnDiskIs(const Agreement &agreement)
{
    if (!QSqlDatabase::isDriverAvailable(driver) || !QFileInfo::exists(m_path) ||
        QFileInfo::exists(m_path + QStringLiteral("-wal")) || !linkRefusal().isEmpty())
        return false;
    LinkRefusingVfs::install();
    const QString probe = m_connection + QStringLiteral("-probe");
    bool holds = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, probe);
        QUrl location = QUrl::fromLocalFile(m_path);
        location.setQuery(QStringLiteral("immutable=1"));
        db.setDatabaseName(location.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (db.open()) {
            QSqlQuery query(db);
            holds = query.exec(QStringLiteral("PRAGMA user_version")) && query.next() &&
                    query.value(0).toInt() == schemaVersion &&
                    query.exec(QStringLiteral("SELECT file_stamp, stories FROM agreement "
                                              "WHERE id = 1")) &&
                    query.next() && query.value(0).toString() == agreement.fileStamp &&
                    query.value(1).toString() == agreement.stories;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(probe);
    if (holds)
        HistoryStatus::instance()->reportOn(m_dataFilePath, m_path, m_beside, m_whyElsewhere);
    return holds;
}

bool ChangeJournal::holdsAgreement(const Agreement &agreement)
{
    if (agreement.fileStamp.isEmpty())
        return false;
    if (!m_open) {
        // Where the journal is, as its opening would find it.
        m_path = JournalLocation::of(m_dataFilePath, m_canonicalPath, &m_beside, &m_whyElsewhere);
        if (agreementNoted(agreement) || agreementOnDiskIs(agreement))
            return true;
    }
    if (!ensureOpen())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("SELECT file_stamp, stories FROM agreement WHERE id = 1"))) {
        const QSqlError error = query.lastError();
        query = QSqlQuery();
        handleFailure(error);
        return false;
    }
    return query.next() && query.value(0).toString() == agreement.fileStamp &&
           query.value(1).toString() == agreement.stories;
}

namespace {

// Changes whenever another connection commits to the database.
std::optional<qint64> dataVersion(QSqlQuery &query)
{
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

} // namespace

void ChangeJournal::beginAgreement()
{
    m_agreementBase.reset();
    if (!ensureOpen())
        return;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    m_agreementBase = dataVersion(query);
}

// An agreement is only ever a saving of time: when it cannot be kept, the
// next load compares the entries again, and nothing is reported.
bool ChangeJournal::agree(const Agreement &agreement)
{
    if (agreement.fileStamp.isEmpty() || !m_agreementBase || !m_open)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The write lock from the check on, so that no entry comes in between.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    const bool unchanged = dataVersion(query) == m_agreementBase;
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO agreement (id, file_stamp, stories) "
                                 "VALUES (1, ?, ?)"));
    query.addBindValue(agreement.fileStamp);
    query.addBindValue(agreement.stories);
    if (unchanged && query.exec()) {
        noteAgreement(agreement);
        if (query.exec(QStringLiteral("COMMIT")))
            return true;
    }
    forgetAgreementNote();
    query.exec(QStringLiteral("ROLLBACK"));
    return false;
}
