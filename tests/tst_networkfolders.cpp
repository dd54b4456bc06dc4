/*
 * Checks where the change history of a data file is kept when its folder is on a shared file
 * system, and what the user is told about it. Two table tests cover how file system types are
 * recognised. The others write a data file of two stories, change it through changeFirstStory()
 * and compare the journal's path, its entries and the contents of the folder. An environment
 * variable makes a local folder count as a network drive, and has to be set before the file is
 * loaded. The last test uses a real FUSE mount instead. Loaded subjects are let go before the
 * files beneath them are compared, edited or removed.
 */
#include "core/data/datafile.h"
#include "core/data/subjectfile.h"
#include "core/history/changejournal.h"
#include "core/history/filejournal.h"
#include "core/history/folderfilesystem.h"
#include "core/history/historystatus.h"
#include "core/history/journallocation.h"
#include "datafiletesting.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <memory>
#include <unistd.h>

using namespace DataFileTesting;

// A data file whose folder is on a network drive or a FUSE file system keeps
// its journal on the local disk, in the user's data location, since SQLite's
// write-ahead log must not be used there: nothing is made beside the file,
// a journal found beside it is left alone, and the status says so.
class TestNetworkFolders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void linuxTypesAreTold_data();
    void linuxTypesAreTold();
    void macTypesAreTold_data();
    void macTypesAreTold();
    void journalIsKeptInTheDataLocation();
    void journalBesideTheFileIsLeftAlone();
    // Covers an edit made outside this program's journal, which has to enter the history as a
    // reconciled change.
    void anotherScorersEditIsFoundOnLoad();
    void fuseFolderKeepsTheJournalInTheDataLocation();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    // Changes the first story of path and returns the journal it went to.
    QString changeFirstStory(const QString &path, const QString &text);

    // Declared ahead of the subjects, so that it is destroyed after them and the folder outlives
    // the files loaded from it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DefaultFilterSettings> m_settings;
    SubjectMap m_subjects;
    QString m_folder;
    QString m_file;
    // Empty unless a mount succeeded, which is how cleanup() knows whether there is something to
    // unmount.
    QString m_mountPoint;
};

namespace {

const QString response = QStringLiteral("response");

// The second story's text is searched for word for word when another scorer's edit is imitated, so
// both places have to change together.
QByteArray twoStories()
{
    return QByteArrayList{header, line("s", "story1", "The first story"),
                          line("s", "story2", "The second story")}
        .join("\n");
}

} // namespace

void TestNetworkFolders::init()
{
    // Test mode moves the standard locations away from the user's own. It has to be on before any
    // journal path is asked for, since cleanup() deletes the whole journal folder.
    QStandardPaths::setTestModeEnabled(true);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<DefaultFilterSettings>();
    // The data gets a folder below the temporary one, so that a listing shows just the data file
    // and what was made beside it. The mount point is put next to this folder, not inside it.
    m_folder = m_dir->filePath(QStringLiteral("data"));
    m_file = writeFile(m_folder + QStringLiteral("/s.dat"), twoStories());
}

// Runs after a failed or skipped test too, so it relies on nothing but the members. The order
// matters: loaded files go first, then the mount, then the folders that held them.
void TestNetworkFolders::cleanup()
{
    m_subjects.clear();
    // Left set, the variable would make the next test's folder count as a network drive as well.
    qunsetenv("QUILLMAR_TEST_NETWORK_FOLDERS");
    if (!m_mountPoint.isEmpty()) {
        // Has to come before the temporary folder is removed: a mount point in use cannot be
        // deleted, and a recursive removal would reach the data through it.
        QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), m_mountPoint});
        m_mountPoint.clear();
    }
    // The root path serves only to get some journal's path. Its folder is what counts, and
    // removing that keeps one test's history from reaching the next.
    QDir(QFileInfo(JournalLocation::inDataLocation(QStringLiteral("/"))).absolutePath())
        .removeRecursively();
    m_settings.reset();
    m_dir.reset();
}

// Loads the file afresh, so each call also goes through what loading does to the history. The
// subjects stay loaded on return, and callers read the journal's entries through them. Failures
// end the whole run by qFatal, because QVERIFY returns without a value and cannot be used in a
// function that returns one.
QString TestNetworkFolders::changeFirstStory(const QString &path, const QString &text)
{
    m_subjects.clear();
    if (!load(services.context(), path, m_subjects) || m_subjects.isEmpty())
        qFatal("cannot load the fixture");
    SubjectFile &record = m_subjects.first();
    record.setValue(0, response, text);
    // The file is read back at once: setting the value is expected to save it without a separate
    // step.
    if (!readFile(path).contains(text.toUtf8()))
        qFatal("the change was not saved");
    const QList<HistoryEntry> entries = FileJournal::of(*record.dataFile)->entries();
    // The new text must be in the newest entry, so whatever loading recorded comes ahead of it.
    if (entries.isEmpty() || entries.last().after != text)
        qFatal("the change was not journalled");
    return FileJournal::of(*record.dataFile)->path();
}

// An empty name stands for a file system that is not shared. The two CIFS rows hold the same 32
// bits, once as 4283649346 and once sign extended as -11317950, and both must give the name.
void TestNetworkFolders::linuxTypesAreTold_data()
{
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("NFS") << qint64(0x6969) << QStringLiteral("NFS");
    QTest::newRow("SMB") << qint64(0x517B) << QStringLiteral("SMB");
    QTest::newRow("SMB2") << qint64(0xFE534D42) << QStringLiteral("SMB");
    QTest::newRow("CIFS") << qint64(0xFF534D42) << QStringLiteral("CIFS");
    // f_type is a signed long: the SMB magic numbers may come negative.
    QTest::newRow("CIFS, sign extended") << qint64(qint32(0xFF534D42)) << QStringLiteral("CIFS");
    QTest::newRow("FUSE") << qint64(0x65735546) << QStringLiteral("FUSE");
    QTest::newRow("AFS") << qint64(0x6B414653) << QStringLiteral("AFS");
    QTest::newRow("Ceph") << qint64(0x00C36400) << QStringLiteral("Ceph");
    QTest::newRow("9P") << qint64(0x01021997) << QStringLiteral("9P");
    QTest::newRow("ext4") << qint64(0xEF53) << QString();
    QTest::newRow("btrfs") << qint64(0x9123683E) << QString();
    QTest::newRow("XFS") << qint64(0x58465342) << QString();
    QTest::newRow("tmpfs") << qint64(0x01021994) << QString();
    QTest::newRow("overlay") << qint64(0x794C7630) << QString();
}

void TestNetworkFolders::linuxTypesAreTold()
{
    QFETCH(qint64, type);
    QFETCH(QString, name);
    QCOMPARE(FolderFilesystem::sharedNameOfLinuxType(type), name);
}

void TestNetworkFolders::macTypesAreTold_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("shared");
    QTest::newRow("nfs") << QStringLiteral("nfs") << true;
    QTest::newRow("smbfs") << QStringLiteral("smbfs") << true;
    QTest::newRow("afpfs") << QStringLiteral("afpfs") << true;
    QTest::newRow("webdav") << QStringLiteral("webdav") << true;
    QTest::newRow("macfuse") << QStringLiteral("macfuse") << true;
    QTest::newRow("apfs") << QStringLiteral("apfs") << false;
    QTest::newRow("hfs") << QStringLiteral("hfs") << false;
    QTest::newRow("msdos") << QStringLiteral("msdos") << false;
}

void TestNetworkFolders::macTypesAreTold()
{
    QFETCH(QString, type);
    QFETCH(bool, shared);
    // Only whether a name is given is compared, not how it reads.
    QCOMPARE(!FolderFilesystem::sharedNameOfMacType(type).isEmpty(), shared);
}

void TestNetworkFolders::journalIsKeptInTheDataLocation()
{
    qputenv("QUILLMAR_TEST_NETWORK_FOLDERS", "1");
    // The journal's place follows from the file's path with links resolved, so the expected path
    // is made from the canonical one. A temporary folder reached through a link would otherwise
    // give a different result.
    const QString journal = JournalLocation::inDataLocation(QFileInfo(m_file).canonicalFilePath());
    // The expected message has to be announced before the load that causes it. The test also fails
    // if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^The history of .*s\\.dat is kept in "
                                                           ".*: its folder is on a network drive "
                                                           "\\(NFS\\), where the journal cannot "
                                                           "be shared safely\\.$")));
    QCOMPARE(changeFirstStory(m_file, QStringLiteral("Scored =aff1")), journal);
    QVERIFY(QFileInfo::exists(journal));
    // Hidden files are listed too, so a journal or one of its companion files would be noticed
    // under whatever name.
    QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("s.dat")});
    QVERIFY(services.history.message(m_file).contains(QDir::toNativeSeparators(journal)));
    // Yours only, whatever the data file's mode.
    QCOMPARE(QFileInfo(journal).permissions() & 0x0077, QFileDevice::Permissions());

    // Counted while the first load is still in place, since the next call replaces the subjects.
    const qsizetype recorded = FileJournal::of(*m_subjects.first().dataFile)->entries().size();

    // The history goes on at the next load, from the same journal.
    QCOMPARE(changeFirstStory(m_file, QStringLiteral("Scored =aff2")), journal);
    // Exactly one more: the second change is added, and loading an unchanged file records nothing
    // of its own.
    QCOMPARE(FileJournal::of(*m_subjects.first().dataFile)->entries().size(), recorded + 1);
    QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("s.dat")});
}

// A journal that an earlier version made beside the file, with whatever
// companions it left, is neither opened nor changed.
void TestNetworkFolders::journalBesideTheFileIsLeftAlone()
{
    // The variable is not set yet, so this journal is made beside the file, with at least one
    // entry in it.
    const QString beside = changeFirstStory(m_file, QStringLiteral("Scored beside"));
    QCOMPARE(beside, JournalLocation::besideDataFile(m_file));
    // The file and its journal are let go before the folder is recorded, so that nothing is still
    // being written while its bytes are read.
    m_subjects.clear();
    const QMap<QString, QByteArray> before = FixtureFiles::treeOf(m_folder);
    // Without a journal in the recorded tree, the comparison at the end would pass without proving
    // anything.
    QVERIFY(before.contains(QFileInfo(beside).fileName()));

    qputenv("QUILLMAR_TEST_NETWORK_FOLDERS", "1");
    // Read before any change, it is not taken for an empty history.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^History is off for .*s\\.dat: its "
                                                           "folder is on a network drive .* is "
                                                           "left as it is\\.$")));
    m_subjects.clear();
    QVERIFY(load(services.context(), m_file, m_subjects));
    // The journal beside the file does have entries, so an empty list shows that it was not read.
    QVERIFY(FileJournal::of(*m_subjects.first().dataFile)->entries().isEmpty());
    QVERIFY(services.history.message(m_file).startsWith(QStringLiteral("History is off for ")));

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("its folder is on a network drive "
                                                           "\\(NFS\\).* The journal beside it, "
                                                           ".*s\\.dat\\.quillmar-history, made by "
                                                           "an earlier version, is left as it "
                                                           "is\\.$")));
    // The first change starts a journal in the data location, so the history is no longer off, and
    // the warning now tells of both journals.
    const QString journal = changeFirstStory(m_file, QStringLiteral("Scored =aff1"));
    QCOMPARE(journal, JournalLocation::inDataLocation(QFileInfo(m_file).canonicalFilePath()));
    m_subjects.clear();
    QMap<QString, QByteArray> after = FixtureFiles::treeOf(m_folder);
    QVERIFY(after.value(QStringLiteral("s.dat")).contains("Scored =aff1"));
    // Scoring was meant to change the data file, so its old bytes are put back in the copy. Every
    // other file must then match byte for byte, and none may have been added or lost.
    after.insert(QStringLiteral("s.dat"), before.value(QStringLiteral("s.dat")));
    QCOMPARE(after, before);
}

// A scorer on another machine keeps a journal of their own, which this one
// never sees: what they saved comes in as a change found in the file.
void TestNetworkFolders::anotherScorersEditIsFoundOnLoad()
{
    qputenv("QUILLMAR_TEST_NETWORK_FOLDERS", "1");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is kept in ")));
    changeFirstStory(m_file, QStringLiteral("Scored =aff1"));
    // Let go of first, so that the edit below reaches the file from outside, with no loaded copy
    // to record it.
    m_subjects.clear();
    QByteArray bytes = readFile(m_file);
    bytes.replace("The second story", "The second story =ach1");
    writeFile(m_file, bytes);

    // Loading compares the file with the journal and records the foreign edit, then the change to
    // the first story follows as the newest entry.
    changeFirstStory(m_file, QStringLiteral("Scored =aff2"));
    const QList<HistoryEntry> entries = FileJournal::of(*m_subjects.first().dataFile)->entries();
    // Searched for anywhere in the list, since other entries stand around it. The origin and both
    // texts must match in the same entry.
    QVERIFY(std::any_of(entries.cbegin(), entries.cend(), [](const HistoryEntry &entry) {
        return entry.origin == ChangeOrigin::Reconcile &&
               entry.before == QStringLiteral("The second story") &&
               entry.after == QStringLiteral("The second story =ach1");
    }));
    QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("s.dat")});
}

// For real where a FUSE file system can be mounted: a folder seen through
// bindfs.
void TestNetworkFolders::fuseFolderKeepsTheJournalInTheDataLocation()
{
    // Needs the bindfs program, access to the FUSE device and the right to mount. Where one of
    // them is lacking the test is skipped rather than failed.
    const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
    if (bindfs.isEmpty())
        QSKIP("bindfs is not installed (scripts/install-deps.sh installs it)");
    if (access("/dev/fuse", R_OK | W_OK) != 0)
        QSKIP("this user may not use /dev/fuse, so no FUSE file system can be mounted");
    const QString mountPoint = m_dir->filePath(QStringLiteral("mounted"));
    QVERIFY(QDir().mkpath(mountPoint));
    QProcess mount;
    mount.start(bindfs, {m_folder, mountPoint});
    // bindfs goes on in the background once the folder is mounted, so the started process ends and
    // its exit code tells whether the mount worked. The wait has no time limit.
    QVERIFY(mount.waitForFinished(-1));
    if (mount.exitCode() != 0)
        QSKIP(qPrintable(QStringLiteral("bindfs cannot mount here: ") +
                         QString::fromLocal8Bit(mount.readAllStandardError()).trimmed()));
    // Noted before the first check that could end the test, so that cleanup() unmounts the folder
    // after a failure too.
    m_mountPoint = mountPoint;
    // Tried again for a while, in case the mount does not show at once.
    QTRY_COMPARE(FolderFilesystem::sharedName(mountPoint), QStringLiteral("FUSE"));
    // The same files seen directly are not on a shared file system: the answer depends on the path
    // taken to them. This needs a temporary folder on a local disk.
    QCOMPARE(FolderFilesystem::sharedName(m_folder), QString());

    const QString file = mountPoint + QStringLiteral("/s.dat");
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^The history of .*mounted/s\\.dat is "
                                                           "kept in .*: its folder is on a network "
                                                           "drive \\(FUSE\\)")));
    const QString journal = changeFirstStory(file, QStringLiteral("Scored through FUSE"));
    // Resolving links does not lead out of a mount, so the journal belongs to the path below the
    // mount point and not to the file's path in the data folder.
    QCOMPARE(journal, JournalLocation::inDataLocation(QFileInfo(file).canonicalFilePath()));
    m_subjects.clear();
    // Looks into the folder behind the mount, where anything written beside the file through FUSE
    // would have ended up.
    QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("s.dat")});
    QVERIFY(readFile(m_folder + QStringLiteral("/s.dat")).contains("Scored through FUSE"));
}

// No widget is made here, so the main without a GUI is enough.
QTEST_GUILESS_MAIN(TestNetworkFolders)
#include "tst_networkfolders.moc"
