/*
 * Makes real changes to a data file in a temporary folder and then looks at the files that appear
 * around it: their place, owner, mode and content. init() writes a file of two stories under a
 * fixed umask, loadFile() loads it into m_subjects, and setValue() on the result makes the program
 * save and keep its journal. The journal stays open as long as the file is loaded, so tests clear
 * m_subjects where it has to be closed and keep it where they look at the log and the index. The
 * in-place copies are tested on InPlaceCopy itself, without a load. Some tests need root to make a
 * second user, and one needs to run without root; they skip themselves otherwise.
 */
#include "core/data/datafile.h"
#include "core/data/datparser.h"
#include "core/data/subjectfile.h"
#include "core/history/changejournal.h"
#include "core/history/filejournal.h"
#include "core/history/journallocation.h"
#include "core/settings/appconstants.h"
#include "core/storage/inplacecopy.h"
#include "datafiletesting.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace DataFileTesting;

// The files Quillmar writes for a data file (the journal, its log and index,
// an in-place copy and its record) and the note earlier versions wrote beside
// the journal, which is only ever removed: never written through
// a link planted at their place, with the data file's permissions from the
// start, and a journal for every name.
class TestCompanionFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void linkAtTheJournalIsNotFollowed_data();
    void linkAtTheJournalIsNotFollowed();
    void linkAtTheNoteOfAnEarlierVersionIsRemovedNotWrittenThrough();
    void companionsTakeTheDataFilesMode_data();
    void companionsTakeTheDataFilesMode();
    void journalInTheDataLocationIsTheUsersOnly();
    void inPlaceCopyIsTheUsersOnlyAndNotWrittenThroughALink();
    void inPlaceCopyClearsWhatAKilledSaveLeftUnderATemporaryName();
    void inPlaceCopyStillNeededIsNotReplaced();
    void otherUsersReadNoJournalOfAPrivateFile();
    void secondScorerOfAGroupFolderWritesTheJournal();
    void journalOfAnotherUsersFileIsTheirs();
    void longNamesKeepAHistoryBesideTheFile_data();
    void longNamesKeepAHistoryBesideTheFile();
    void emptyJournalIsStartedAnewWithAMessage();
    void originalsAreStoredOnce();
    void nameThatIsNotUtf8IsSaidSo();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    SubjectFile &loadFile();
    // Worked out from m_file at each call, so it follows a test that changes the file name. For a
    // journal kept away from the data file, a test has to ask FileJournal for the path instead.
    QString journal() const { return JournalLocation::besideDataFile(m_file); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DefaultFilterSettings> m_settings;
    // Holds the loaded file after loadFile() has returned, and with it the open journal.
    SubjectMap m_subjects;
    QString m_folder;
    QString m_file;
    // The umask belongs to the whole process, so the one found by init() is kept here and put back
    // by cleanup().
    mode_t m_umask = 0;
};

namespace {

QByteArray twoStories()
{
    return QByteArrayList{header, line("s", "story1", "The first story"),
                          line("s", "story2", "The second story")}
        .join("\n");
}

// The mode bits of the file at path itself, not of where a link leads; -1
// when there is none.
int modeOf(const QString &path)
{
    struct stat status
    {};
    // lstat() looks at a link itself. Any failure gives -1, which no mode can be, so a test can
    // also use it to say that a file must not exist.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

bool isLink(const QString &path)
{
    struct stat status
    {};
    // Also true for a link that leads to nothing, for which QFileInfo::exists() says false.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Runs a command and tells whether it ended with status 0.
bool succeeds(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits without a time limit, and gives false for a program that could not be started. The
    // exit code counts only after a normal exit, so the order of the conditions matters.
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A user and a group that exist only for one test, removed again at its end.
class ThrowawayUser
{
public:
    // The process id in the name keeps test programs that run at the same time from using the same
    // account.
    ThrowawayUser()
        : m_name(QStringLiteral("qmtest%1").arg(::getpid()))
    {
        // The group comes first because useradd names it as the user's main group; if it cannot be
        // made, useradd is not tried. The user gets no home folder and no login shell.
        m_valid =
            succeeds(QStringLiteral("groupadd"), {m_name}) &&
            succeeds(QStringLiteral("useradd"),
                     {QStringLiteral("-M"), QStringLiteral("-N"), QStringLiteral("-g"), m_name,
                      QStringLiteral("-s"), QStringLiteral("/usr/sbin/nologin"), m_name});
    }
    ~ThrowawayUser()
    {
        // The user goes before the group, as groupdel refuses a group that is still some user's
        // main group. Results are ignored, since after a failed constructor one or both may not
        // exist.
        succeeds(QStringLiteral("userdel"), {m_name});
        succeeds(QStringLiteral("groupdel"), {m_name});
    }
    // Not copied, because the destructor of a copy would remove the account while the other object
    // still uses it.
    ThrowawayUser(const ThrowawayUser &) = delete;
    ThrowawayUser &operator=(const ThrowawayUser &) = delete;

    bool isValid() const { return m_valid; }
    // Looked up at each call; without such an account it gives uid_t(-1), which stands for no
    // user.
    uid_t id() const
    {
        const passwd *entry = ::getpwnam(m_name.toUtf8().constData());
        return entry ? entry->pw_uid : uid_t(-1);
    }
    QString name() const { return m_name; }
    // Whether the user may do what test (-r, -w) asks of path.
    bool may(const QString &test, const QString &path) const
    {
        // The command runs as that user, so the system itself decides, with the folders on the way
        // and the user's group taken into account.
        return succeeds(QStringLiteral("runuser"),
                        {QStringLiteral("-u"), m_name, QStringLiteral("--"), QStringLiteral("test"),
                         test, path});
    }

private:
    QString m_name;
    bool m_valid = false;
};

} // namespace

void TestCompanionFiles::init()
{
    QStandardPaths::setTestModeEnabled(true);
    // The usual mask, so that a file that keeps the mode it was made with shows.
    m_umask = ::umask(022);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<DefaultFilterSettings>();
    m_folder = m_dir->filePath(QStringLiteral("data"));
    // writeFile() also makes the data folder, which nothing else here does, and gives back the
    // path it wrote to.
    m_file = writeFile(m_folder + QStringLiteral("/s.dat"), twoStories());
}

void TestCompanionFiles::cleanup()
{
    // The loaded file and its journal are let go of before the folder is removed under them.
    m_subjects.clear();
    // One test takes the write permission from the folder; without it, the files inside could not
    // be deleted with the temporary folder.
    QFile::setPermissions(m_folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_settings.reset();
    m_dir.reset();
    ::umask(m_umask);
}

// The reference points into m_subjects and holds until the next loadFile() or clear(). Calling it
// again is a true reload: the file loaded before is dropped first, so the new one is read from
// disk.
SubjectFile &TestCompanionFiles::loadFile()
{
    m_subjects.clear();
    // A reference has to be returned, so there is no way to go on without a loaded file; qFatal()
    // ends the program.
    if (!load(services.context(), m_file, m_subjects) || m_subjects.isEmpty())
        qFatal("cannot load the fixture");
    return m_subjects.first();
}

void TestCompanionFiles::linkAtTheJournalIsNotFollowed_data()
{
    // What is added to the journal's path: nothing for the journal itself, or the endings SQLite
    // gives a database's log and index.
    QTest::addColumn<QString>("companion");
    QTest::addColumn<QString>("target");
    QTest::newRow("journal to a file of the user's") << ""
                                                     << "file";
    QTest::newRow("journal to a database") << ""
                                           << "database";
    // A link that leads to a name not yet taken: opening it to create a file would make that file
    // elsewhere.
    QTest::newRow("journal to nothing yet") << ""
                                            << "missing";
    QTest::newRow("log to a file of the user's") << "-wal"
                                                 << "file";
    QTest::newRow("index to a file of the user's") << "-shm"
                                                   << "file";
}

void TestCompanionFiles::linkAtTheJournalIsNotFollowed()
{
    QFETCH(QString, companion);
    QFETCH(QString, target);
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere/own"));
    if (target == QLatin1String("file")) {
        writeFile(elsewhere, "the user's own text");
        QVERIFY(QFile::setPermissions(elsewhere, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    } else if (target == QLatin1String("database")) {
        QVERIFY(QDir().mkpath(QFileInfo(elsewhere).absolutePath()));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "other");
            db.setDatabaseName(elsewhere);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    } else {
        // The folder is made although the file is not, so that a write through the link could
        // succeed and would be seen.
        QVERIFY(QDir().mkpath(QFileInfo(elsewhere).absolutePath()));
    }
    const QByteArray before = QFileInfo::exists(elsewhere) ? readFile(elsewhere) : QByteArray();
    const QString link = journal() + companion;
    // The file it leads to comes first, the place of the link second.
    QVERIFY(QFile::link(elsewhere, link));

    // Set before the load, since the message must already be expected when it comes; if it does
    // not come, the test fails. The path is escaped because its dots would otherwise match any
    // character.
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^History is off for .*: %1 is a link, "
                                          "and it is not followed$")
                               .arg(QRegularExpression::escape(QDir::toNativeSeparators(link)))));
    SubjectFile &record = loadFile();
    record.setValue(0, QStringLiteral("response"), QStringLiteral("Changed"));

    // A history that is off must not keep the change itself from being saved.
    QVERIFY(readFile(m_file).contains("Changed"));
    QCOMPARE(QFileInfo::exists(elsewhere), target != QLatin1String("missing"));
    if (target != QLatin1String("missing"))
        QCOMPARE(readFile(elsewhere), before);
    // The whole folder is listed and not just the one file, because a database opened through the
    // link could leave its log or index beside the file the link leads to.
    QStringList beside = QDir(QFileInfo(elsewhere).absolutePath())
                             .entryList(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(beside, target == QLatin1String("missing") ? QStringList()
                                                        : QStringList{QStringLiteral("own")});
    QVERIFY(isLink(link));
}

// Earlier versions noted an agreement beside the journal. Another member of
// the lab replaces the note with a link to a file of the scorer's: reading
// leaves the link alone, and the next change removes the link itself, never
// what it leads to.
void TestCompanionFiles::linkAtTheNoteOfAnEarlierVersionIsRemovedNotWrittenThrough()
{
    // This first change makes the journal, and the check after it shows that no note is written
    // any more.
    loadFile().setValue(0, QStringLiteral("response"), QStringLiteral("Changed"));
    const QString note = journal() + QStringLiteral("-agreed");
    QVERIFY(!QFileInfo::exists(note));
    const QString own = writeFile(m_dir->filePath(QStringLiteral("elsewhere/own")), "private");
    QVERIFY(QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Closes the journal before the link is planted, so that the next load meets it as a new start
    // would.
    m_subjects.clear();
    QVERIFY(QFile::link(own, note));
    const QByteArray name = QFile::encodeName(m_file);
    // Access and modification time, both 100 seconds ahead, so that the data file no longer has
    // the time of its last save.
    struct utimbuf later
    {
        std::time(nullptr) + 100, std::time(nullptr) + 100
    };
    QCOMPARE(::utime(name.constData(), &later), 0);

    loadFile();
    // Loading alone leaves the link; it goes with the change that follows.
    QVERIFY(isLink(note));
    loadFile().setValue(0, QStringLiteral("response"), QStringLiteral("Changed again"));
    QVERIFY(!isLink(note));
    // Needed beside the check above: a plain file written at the place of the link would pass
    // isLink() but not this one.
    QVERIFY(!QFileInfo::exists(note));
    loadFile();

    QCOMPARE(readFile(own), QByteArray("private"));
    // A change of mode made through the link would show here even with the content untouched.
    QCOMPARE(modeOf(own), 0600);
}

void TestCompanionFiles::companionsTakeTheDataFilesMode_data()
{
    QTest::addColumn<int>("dataMode");
    QTest::addColumn<int>("companionMode");
    QTest::newRow("private") << 0600 << 0600;
    // The row that a file simply made under the mask would fail: 0660 under a umask of 022 becomes
    // 0640.
    QTest::newRow("group folder") << 0660 << 0660;
    QTest::newRow("group reads") << 0640 << 0640;
    QTest::newRow("read by all") << 0644 << 0644;
    // Read and write permissions are taken over, the execute bits are not.
    QTest::newRow("executable") << 0755 << 0644;
}

void TestCompanionFiles::companionsTakeTheDataFilesMode()
{
    QFETCH(int, dataMode);
    QFETCH(int, companionMode);
    // chmod() sets the bits exactly as given, which creating the file would not do because of the
    // umask.
    QCOMPARE(::chmod(QFile::encodeName(m_file).constData(), mode_t(dataMode)), 0);

    loadFile().setValue(0, QStringLiteral("response"), QStringLiteral("Changed"));

    // The log and its index exist while the journal is open.
    for (const QString &companion : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QCOMPARE(modeOf(journal() + companion), companionMode);
    // -1 says that there is no file at all under this name.
    QCOMPARE(modeOf(journal() + QStringLiteral("-agreed")), -1);
}

void TestCompanionFiles::journalInTheDataLocationIsTheUsersOnly()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders, so its journals are always beside the file");
    QCOMPARE(::chmod(QFile::encodeName(m_file).constData(), 0644), 0);
    // No new file can be made in this folder, but the data file stays writable, so it can still be
    // saved in place while its journal has to go elsewhere.
    QVERIFY(QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is kept in ")));

    // Saved in place, the first change makes the journal.
    loadFile().setValue(0, QStringLiteral("response"), QStringLiteral("Changed"));

    // Asked of the loaded file, as the member journal() names the place beside the data file,
    // which is not used here.
    const QString journal = FileJournal::of(*m_subjects.first().dataFile)->path();
    QVERIFY(!journal.startsWith(m_folder));
    // The data file may be read by everyone with 0644, and beside it the journal would be 0644
    // too. Kept in the user's own location, it is 0600.
    QCOMPARE(modeOf(journal), 0600);
    QCOMPARE(modeOf(journal + QStringLiteral("-wal")), 0600);
    QCOMPARE(modeOf(journal + QStringLiteral("-shm")), 0600);
    // The journal is closed and then removed by hand: it lies outside the temporary folder, so
    // cleanup() would leave it behind.
    m_subjects.clear();
    for (const QString &companion :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-agreed")})
        QFile::remove(journal + companion);
}

void TestCompanionFiles::inPlaceCopyIsTheUsersOnlyAndNotWrittenThroughALink()
{
    const QString canonical = QFileInfo(m_file).canonicalFilePath();
    // The copy and its record are named after the SHA-256 of the canonical path. The test builds
    // the same name, in order to have a link in place before the copy is written.
    const QString base =
        AppConstants::userDataFolder() + QStringLiteral("/in-place-copies/") +
        QString::fromLatin1(
            QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex());
    const QString copyPath = base + QStringLiteral(".copy");
    const QString recordPath = base + QStringLiteral(".record");
    const QString own = writeFile(m_dir->filePath(QStringLiteral("elsewhere/own")), "private");
    QVERIFY(QDir().mkpath(QFileInfo(copyPath).absolutePath()));
    // Clears what an earlier run may have left, because a link cannot be made where a name is
    // already taken.
    QFile::remove(copyPath);
    QVERIFY(QFile::link(own, copyPath));

    InPlaceCopy copy(m_file, canonical);
    QString failure;
    // keep() gets the bytes the file has now and those about to be written; the copy holds the
    // first. It does not write the data file, so any bytes will do here.
    QVERIFY2(copy.keep(twoStories(), "new bytes", &failure), qPrintable(failure));

    QCOMPARE(readFile(own), QByteArray("private"));
    // The link was replaced by a plain file, and the file it led to still has its text.
    QVERIFY(!isLink(copyPath));
    QCOMPARE(readFile(copyPath), twoStories());
    QCOMPARE(modeOf(copyPath), 0600);
    QCOMPARE(modeOf(recordPath), 0600);
    copy.remove();
    QVERIFY(!QFileInfo::exists(copyPath));
}

// A save killed after its copy or record got a temporary name but before the
// rename leaves that name, which no later save would otherwise touch. A copy
// set aside for the scorer stays.
void TestCompanionFiles::inPlaceCopyClearsWhatAKilledSaveLeftUnderATemporaryName()
{
    const QString canonical = QFileInfo(m_file).canonicalFilePath();
    const QString base =
        AppConstants::userDataFolder() + QStringLiteral("/in-place-copies/") +
        QString::fromLatin1(
            QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex());
    // The endings differ in length and letters, so the clearing cannot rest on one fixed form of
    // name.
    const QStringList leftovers = {base + QStringLiteral(".copy.y8jx2xp8zxe"),
                                   base + QStringLiteral(".record.3k9q1"),
                                   base + QStringLiteral(".copy.AbC12z")};
    for (const QString &leftover : leftovers)
        writeFile(leftover, "left by a killed save");
    // It begins with ".copy." like two of the leftovers, so the clearing has to tell it from them
    // by what follows.
    const QString setAside =
        writeFile(base + QStringLiteral(".copy.kept-20270104T113000Z"), "kept");
    // One more character after the hash makes this the name of some other file's copy; comparing
    // just the beginning with the hash would take it for one of ours.
    const QString other = writeFile(base + QStringLiteral("0.copy.y8jx2xp8zxe"), "another file's");

    InPlaceCopy copy(m_file, canonical);
    QString failure;
    QVERIFY2(copy.keep(twoStories(), "new bytes", &failure), qPrintable(failure));
    copy.remove();

    for (const QString &leftover : leftovers)
        QVERIFY2(!QFileInfo::exists(leftover), qPrintable(leftover));
    QCOMPARE(readFile(setAside), QByteArray("kept"));
    QCOMPARE(readFile(other), QByteArray("another file's"));
    // These two are meant to survive, and lie outside the temporary folder, so the test removes
    // them itself.
    QVERIFY(QFile::remove(setAside));
    QVERIFY(QFile::remove(other));
}

// A copy left by a save that was cut off may be all that is left of the old
// version; the next save in place must not replace it with the torn bytes.
void TestCompanionFiles::inPlaceCopyStillNeededIsNotReplaced()
{
    const QString canonical = QFileInfo(m_file).canonicalFilePath();
    const QString base =
        AppConstants::userDataFolder() + QStringLiteral("/in-place-copies/") +
        QString::fromLatin1(
            QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex());
    const QString copyPath = base + QStringLiteral(".copy");
    const QString recordPath = base + QStringLiteral(".record");
    QString failure;
    // This object goes away without remove(), so copy and record stay behind as after a save that
    // was cut off.
    QVERIFY2(InPlaceCopy(m_file, canonical).keep(twoStories(), "new bytes", &failure),
             qPrintable(failure));
    const QByteArray record = readFile(recordPath);

    InPlaceCopy next(m_file, canonical);
    // "new b" is what a torn write of "new bytes" leaves: neither the old version nor the complete
    // new one. The copy is then needed, so keep() has to refuse.
    QVERIFY(!next.keep("new b", "other bytes", &failure));
    QVERIFY2(failure.contains(QStringLiteral("still needed")), qPrintable(failure));
    QCOMPARE(readFile(copyPath), twoStories());
    // The refusal must leave the record untouched too, as it belongs to the copy that is still
    // needed.
    QCOMPARE(readFile(recordPath), record);

    // Once the recorded write ended, or over the same old bytes, the copy is
    // no longer needed.
    QVERIFY2(next.keep("new bytes", "other bytes", &failure), qPrintable(failure));
    // The file held the whole of the recorded new bytes, so the earlier copy was replaced by one
    // of the present content.
    QCOMPARE(readFile(copyPath), QByteArray("new bytes"));
    // The bytes to keep are those the copy already holds, so nothing is lost by going on, although
    // the write recorded last was not finished.
    QVERIFY2(next.keep("new bytes", "more bytes", &failure), qPrintable(failure));
    next.remove();
    QVERIFY(!QFileInfo::exists(copyPath));
    QVERIFY(!QFileInfo::exists(recordPath));
}

void TestCompanionFiles::otherUsersReadNoJournalOfAPrivateFile()
{
    if (geteuid() != 0)
        QSKIP("a second user can only be made by root; the modes themselves are checked by "
              "companionsTakeTheDataFilesMode");
    ThrowawayUser other;
    QVERIFY2(other.isValid(), "groupadd or useradd failed");
    // Others may pass through this folder and enter the data folder. A refusal below then comes
    // from the modes of the files and not from a closed folder above them.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner |
                                                     QFileDevice::ExeOther));
    QVERIFY(QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther));
    QCOMPARE(::chmod(QFile::encodeName(m_file).constData(), 0600), 0);

    loadFile().setValue(0, QStringLiteral("response"), QStringLiteral("The rewritten story"));

    // The data file must be closed to the other user as well; the journal holds its texts and may
    // not give away more.
    QVERIFY(!other.may(QStringLiteral("-r"), m_file));
    for (const QString &companion : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QVERIFY2(!other.may(QStringLiteral("-r"), journal() + companion), qPrintable(companion));
}

// Scorer B is a member of the folder's group and codes files of scorer A:
// the journal B's Quillmar made is A's to write too, and the other way round.
void TestCompanionFiles::secondScorerOfAGroupFolderWritesTheJournal()
{
    if (geteuid() != 0)
        QSKIP("a second user can only be made by root; the modes themselves are checked by "
              "companionsTakeTheDataFilesMode");
    ThrowawayUser second;
    QVERIFY2(second.isValid(), "groupadd or useradd failed");
    const QByteArray group = second.name().toUtf8();
    // The temporary folder, the data folder and the file all go to the second user's group, since
    // that user has to get through each of them.
    QVERIFY(succeeds(QStringLiteral("chgrp"), {second.name(), m_dir->path(), m_folder, m_file}));
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0750), 0);
    // The leading 2 is the set-group-ID bit: files made in the folder take the folder's group and
    // not that of the user who makes them.
    QCOMPARE(::chmod(QFile::encodeName(m_folder).constData(), 02770), 0);
    QCOMPARE(::chmod(QFile::encodeName(m_file).constData(), 0660), 0);
    // Makes sure the setup works before the program runs, so that a failure further down is about
    // the companions.
    QVERIFY(second.may(QStringLiteral("-w"), m_file));

    loadFile().setValue(0, QStringLiteral("response"), QStringLiteral("Coded by A"));

    for (const QString &companion :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-agreed")}) {
        const QString path = journal() + companion;
        // A companion that does not exist is passed over, since there is nothing to write to.
        if (QFileInfo::exists(path))
            QVERIFY2(second.may(QStringLiteral("-w"), path), qPrintable(path));
    }
}

// Root scores a file of a scorer's (an administrator fixing a file, say): the
// journal is the scorer's, not root's.
void TestCompanionFiles::journalOfAnotherUsersFileIsTheirs()
{
    if (geteuid() != 0)
        QSKIP("only root may give a file to another user");
    ThrowawayUser scorer;
    QVERIFY2(scorer.isValid(), "groupadd or useradd failed");
    // A group of -1 leaves the group as it is; just the owner changes.
    QCOMPARE(::chown(QFile::encodeName(m_file).constData(), scorer.id(), gid_t(-1)), 0);
    QCOMPARE(::chmod(QFile::encodeName(m_file).constData(), 0600), 0);

    loadFile().setValue(0, QStringLiteral("response"), QStringLiteral("Fixed by root"));

    for (const QString &companion : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        struct stat status
        {};
        QCOMPARE(::lstat(QFile::encodeName(journal() + companion).constData(), &status), 0);
        // The program runs as root, so without a change of owner these files would belong to root,
        // and with 0600 the scorer could not open them.
        QCOMPARE(status.st_uid, scorer.id());
        QCOMPARE(int(status.st_mode & 07777), 0600);
    }
}

void TestCompanionFiles::longNamesKeepAHistoryBesideTheFile_data()
{
    QTest::addColumn<QString>("name");
    // 236 letters and ".dat". File names commonly end at 255 bytes, so little room is left for
    // anything added to the name.
    QTest::newRow("240 bytes") << QString(236, u'a') + QStringLiteral(".dat");
    // Longer ones are not saved: the save's new file beside them has a longer name.
    QTest::newRow("248 bytes") << QString(244, u'b') + QStringLiteral(".dat");
    // Too long for a damaged journal's log beside the journal under its usual name.
    QTest::newRow("220 bytes") << QString(216, u'c') + QStringLiteral(".dat");
    // 124 characters but 244 bytes, as the letter takes two in UTF-8. A name cut by bytes could
    // end in the middle of a letter, which the test looks for.
    QTest::newRow("two bytes a character") << QString(120, u'\u00fc') + QStringLiteral(".dat");
}

void TestCompanionFiles::longNamesKeepAHistoryBesideTheFile()
{
    QFETCH(QString, name);
    // Replaces the file of init() for this row, so loadFile() loads the one with the long name.
    m_file = writeFile(m_folder + QLatin1Char('/') + name, twoStories());

    SubjectFile &record = loadFile();
    record.setValue(1, QStringLiteral("response"), QStringLiteral("Changed"));

    ChangeJournal *journal = FileJournal::of(*record.dataFile);
    QCOMPARE(QFileInfo(journal->path()).absolutePath(), QFileInfo(m_file).absolutePath());
    QVERIFY(QFileInfo::exists(journal->path()));
    // The journal's own name may take at most 226 bytes, counted in UTF-8, so that 29 more can be
    // added within the limit.
    QVERIFY(QFileInfo(journal->path()).fileName().toUtf8().size() + 29 <= 255);
    // Cut between characters: the name reads back as it was made.
    QCOMPARE(QFile::decodeName(QFile::encodeName(journal->path())), journal->path());
    // An original for the response and the note of each of the two stories, and the one change.
    QCOMPARE(journal->entries().size(), 5);
    QCOMPARE(journal->entries().last().after, QStringLiteral("Changed"));
    // Copied because the journal pointer is no longer valid once m_subjects is cleared.
    const QString journalPath = journal->path();
    // A program that only reads finds it again.
    m_subjects.clear();
    QVERIFY(load(services.context(), m_file, m_subjects, JournalAccess::ReadOnly));
    QCOMPARE(FileJournal::of(*m_subjects.first().dataFile)->entries().size(), 5);
    QCOMPARE(FileJournal::of(*m_subjects.first().dataFile)->path(), journalPath);

    // A second file of a name that begins alike has a journal of its own.
    const QString other = name.left(name.size() - 5) + QStringLiteral("z.dat");
    // The other name has the same length and differs in its last letter alone, for instance 235
    // times "a" and then "z". Names just cut to length would be the same for both files.
    QVERIFY(JournalLocation::besideDataFile(m_folder + QLatin1Char('/') + other) != journalPath);
}

// Reading leaves the empty file as it is; the first change starts a new
// journal in it.
void TestCompanionFiles::emptyJournalIsStartedAnewWithAMessage()
{
    writeFile(journal(), QByteArray());
    SubjectFile &read = loadFile();
    // An empty file is read as a history without entries and not as a failure.
    QCOMPARE(FileJournal::of(*read.dataFile)->entries().size(), 0);
    QCOMPARE(FileJournal::of(*read.dataFile)->readFailure(), QString());
    // Not one byte may have been written by the reading, so that a program that just looks at the
    // file changes nothing.
    QCOMPARE(QFileInfo(journal()).size(), 0);
    // Set after the reading because the message belongs to the change; the test fails if it does
    // not come.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^The history of .*s\\.dat was an empty "
                                                           "file \\(.*\\), which held nothing; a "
                                                           "new one was started in it\\.$")));

    SubjectFile &record = loadFile();
    record.setValue(0, QStringLiteral("response"), QStringLiteral("Changed"));

    // The four originals and the change, as in a journal that is new from the start.
    QCOMPARE(FileJournal::of(*record.dataFile)->entries().size(), 5);
}

void TestCompanionFiles::originalsAreStoredOnce()
{
    // Changes a note, so the originals of both responses stay as they were loaded.
    loadFile().setValue(1, QStringLiteral("note"), QStringLiteral("A note"));
    QVariantList before;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "probe");
        db.setDatabaseName(journal());
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Leaves out the originals of the empty notes, so two rows remain, those of the responses.
        QVERIFY(query.exec(QStringLiteral("SELECT value_before, value_after FROM entries WHERE "
                                          "origin = 'original' AND value_after != ''")));
        while (query.next()) {
            before << query.value(0);
            QVERIFY(query.value(1).toString().startsWith(QStringLiteral("The ")));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    // Two rows, each with nothing stored as the value before; the value after holds the text.
    QCOMPARE(before, (QVariantList{QString(), QString()}));
    // Read back, an original's value before is still its value.
    const QList<HistoryEntry> entries = FileJournal::of(*m_subjects.first().dataFile)->entries();
    // Read through the program and not with SQL, the missing side is filled in again from the
    // value after.
    QCOMPARE(entries.first().before, QStringLiteral("The first story"));
    QCOMPARE(entries.first().after, QStringLiteral("The first story"));
}

void TestCompanionFiles::nameThatIsNotUtf8IsSaidSo()
{
    // "müller.dat" in Latin-1.
    const QByteArray name = QFile::encodeName(m_folder) + "/m\xfcller.dat";
    // Made with the system call because the name must hold the single byte 0xfc, which is not
    // valid UTF-8 and which QFile would not write.
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(descriptor >= 0);
    const QByteArray bytes = twoStories();
    QCOMPARE(::write(descriptor, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(descriptor);

    // Decoding cannot keep the invalid byte, so the name given to the parser no longer leads to
    // the file. The user has to be told this, not just that the file was not found.
    DatParser parser(QFile::decodeName(name));
    QString error;
    // The results are kept and checked after unlink(): a failed check leaves the function at once,
    // and the file would stay in the temporary folder, which Qt could then not remove.
    const bool read = parser.check(error);
    const QString reason = DatParser::unreadableReason(QFile::decodeName(name));
    // Qt cannot remove it either.
    QCOMPARE(::unlink(name.constData()), 0);
    QVERIFY(!read);
    // The whole sentence is compared, as it has to tell the user both the cause and what to do.
    QCOMPARE(reason, QStringLiteral("The file's name is not UTF-8 text, and this program can only "
                                    "open files whose names are; rename it (for example with "
                                    "convmv) to load it."));
}

// An application without a graphical interface is enough: nothing here opens a window, so the
// tests also run without a display.
QTEST_GUILESS_MAIN(TestCompanionFiles)
#include "tst_companionfiles.moc"
