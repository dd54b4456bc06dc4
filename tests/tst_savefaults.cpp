#include "core/data/datafile.h"
#include "core/data/datparser.h"
#include "core/data/savestatus.h"
#include "core/data/subjectfile.h"
#include "core/history/changejournal.h"
#include "core/history/filejournal.h"
#include "core/history/historystatus.h"
#include "core/storage/filelock.h"
#include "datafiletesting.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace DataFileTesting;

// Saves that fail on purpose, and a process killed while it saves: the data
// file on disk is always one whole version, never a torn one.
class TestSaveFaults : public QObject
{
    Q_OBJECT

public:
    enum Fault
    {
        FileReadOnly,
        FolderReadOnly,
        FileAndFolderReadOnly,
        FileDeleted,
        FolderInPlaceOfFile,
        WriteFailsHalfway,
        WriteInPlaceFailsHalfway,
    };
    Q_ENUM(Fault)

    enum OnDisk
    {
        OldVersion,
        NewVersion,
        NoFile,
        Folder,
    };
    Q_ENUM(OnDisk)

    // Edits of another program that keep the file's size and modification time.
    enum OtherEdit
    {
        RewrittenInPlace,
        ReplacedByCopy,
    };
    Q_ENUM(OtherEdit)

    enum Metadata
    {
        EveryModeBit,
        ExtendedAttribute,
        AccessControlList,
        HardLink,
        OwnerAndGroup,
        ReadOnlyForRoot,
    };
    Q_ENUM(Metadata)

    // What becomes of the file after a save in place whose copy stayed.
    enum LaterChange
    {
        ReplacedByOtherProgram,
        RewrittenInPlaceByOtherProgram,
        CutShortInPlace,
    };
    Q_ENUM(LaterChange)

private slots:
    void init();
    void cleanup();
    void failedSaveLeavesAWholeVersion_data();
    void failedSaveLeavesAWholeVersion();
    void killedWhileSavingLeavesAWholeVersion_data();
    void killedWhileSavingLeavesAWholeVersion();
    void concurrentSavesLoseNoChange();
    void otherProgramsEditIsKept_data();
    void otherProgramsEditIsKept();
    void saveKeepsMetadata_data();
    void saveKeepsMetadata();
    void fullDiskIsReported();
    void staleInPlaceCopyNeverOverwritesLaterWork_data();
    void staleInPlaceCopyNeverOverwritesLaterWork();
    void loadLeavesTheCopyOfASaveThatHoldsTheLock();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    void inject(Fault fault);
    void remove(Fault fault);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DefaultFilterSettings> m_settings;
    QString m_folder;
    QString m_file;
    QDateTime m_modified;
    rlimit m_fileSizeLimit{};
};

namespace {

const QString response = QStringLiteral("response");
const QString note = QStringLiteral("note");
// Enough rows that a write failing half-way stops in the middle of the rows.
constexpr int otherRows = 2000;
// Enough that a save takes a while, so that kills come in the middle of writes.
constexpr int otherRowsOfLargeFile = 20000;

// The data file with the response of its one story and, once a note was
// written, the note column.
QByteArray dataFile(const QByteArray &storyResponse, const QByteArray &storyNote = {},
                    int rows = otherRows)
{
    const QByteArray noteCell = storyNote.isNull() ? QByteArray() : "\t";
    QByteArrayList lines = {header + (storyNote.isNull() ? "" : "\tnote"),
                            line("s", "story1", storyResponse) + noteCell + storyNote};
    for (int row = 0; row < rows; ++row)
        lines.append(line("s", "trial" + QByteArray::number(row), "no story here") + noteCell);
    return lines.join("\r\n");
}

const QByteArray edit = "after, and a good deal longer than before";
const QByteArray oldVersion = dataFile("before");
const QByteArray newVersion = dataFile(edit);
const QByteArray laterVersion = dataFile(edit, "later");

const QString journalName = QStringLiteral(".subject.dat.quillmar-history");

// The number n of "version n", or -1.
int versionNumber(const QString &text)
{
    static const QRegularExpression version(QStringLiteral("^version ([0-9]+)$"));
    const QRegularExpressionMatch match = version.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool runsAsRoot()
{
    return geteuid() == 0;
}

bool needsUnprivilegedUser(TestSaveFaults::Fault fault)
{
    return fault == TestSaveFaults::FileReadOnly || fault == TestSaveFaults::FolderReadOnly ||
           fault == TestSaveFaults::FileAndFolderReadOnly ||
           fault == TestSaveFaults::WriteInPlaceFailsHalfway;
}

void setFileSizeLimit(rlim_t bytes)
{
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    limit.rlim_cur = bytes;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
const QFileDevice::Permissions writable = readOnly | QFileDevice::WriteOwner;

// While set, removing a file of the copies kept for writes in place fails, as
// when a power cut after the data file's flush keeps the removal off the disk.
bool copyRemovalFails = false;

} // namespace

// Every removal of this process comes here, Qt's included.
extern "C" int unlink(const char *path)
{
    if (copyRemovalFails && std::strstr(path, "/in-place-copies/") != nullptr) {
        errno = EIO;
        return -1;
    }
    return ::unlinkat(AT_FDCWD, path, 0);
}

void TestSaveFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The copies kept before writes in place, for this process and its savers.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("user-data"))));
    m_settings = std::make_unique<DefaultFilterSettings>();
    // A folder of its own, which a test may make read-only.
    m_folder = m_dir->filePath(QStringLiteral("data"));
    m_file = writeFile(m_folder + QStringLiteral("/subject.dat"), oldVersion);
    m_modified = QFileInfo(m_file).lastModified();
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &m_fileSizeLimit), 0);
    // Past the limit a write fails with EFBIG instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
}

void TestSaveFaults::cleanup()
{
    setrlimit(RLIMIT_FSIZE, &m_fileSizeLimit);
    std::signal(SIGXFSZ, SIG_DFL);
    copyRemovalFails = false;
    QFile::setPermissions(m_folder, writable);
    QFile::setPermissions(m_file, writable | QFileDevice::ReadUser);
    m_settings.reset();
    m_dir.reset();
}

void TestSaveFaults::inject(Fault fault)
{
    switch (fault) {
    case FileReadOnly:
        QVERIFY(QFile::setPermissions(m_file, QFileDevice::ReadOwner));
        break;
    case FolderReadOnly:
        QVERIFY(QFile::setPermissions(m_folder, readOnly));
        break;
    case FileAndFolderReadOnly:
        QVERIFY(QFile::setPermissions(m_file, QFileDevice::ReadOwner));
        QVERIFY(QFile::setPermissions(m_folder, readOnly));
        break;
    case FileDeleted:
        QVERIFY(QFile::remove(m_file));
        break;
    case FolderInPlaceOfFile:
        QVERIFY(QFile::remove(m_file));
        QVERIFY(QDir().mkdir(m_file));
        break;
    case WriteFailsHalfway:
        setFileSizeLimit(rlim_t(newVersion.size() / 2));
        break;
    case WriteInPlaceFailsHalfway:
        // The new version overruns the limit; the old one still fits.
        QVERIFY(QFile::setPermissions(m_folder, readOnly));
        setFileSizeLimit(rlim_t(oldVersion.size()));
        break;
    }
}

// Undoes the fault; a file that was taken away comes back as it was, so
// that it is the same file again and not one another program wrote.
void TestSaveFaults::remove(Fault fault)
{
    setFileSizeLimit(m_fileSizeLimit.rlim_cur);
    QVERIFY(QFile::setPermissions(m_folder, writable));
    if (fault == FolderInPlaceOfFile)
        QVERIFY(QDir().rmdir(m_file));
    if (fault == FileDeleted || fault == FolderInPlaceOfFile) {
        writeFile(m_file, oldVersion);
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(m_modified, QFileDevice::FileModificationTime));
    }
    QVERIFY(QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

void TestSaveFaults::failedSaveLeavesAWholeVersion_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<OnDisk>("onDisk");

    QTest::newRow("file made read-only") << FileReadOnly << OldVersion;
    // With no room for a temporary file the file is written in place.
    QTest::newRow("folder made read-only") << FolderReadOnly << NewVersion;
    QTest::newRow("file and folder made read-only") << FileAndFolderReadOnly << OldVersion;
    QTest::newRow("file deleted") << FileDeleted << NoFile;
    QTest::newRow("folder in place of the file") << FolderInPlaceOfFile << Folder;
    QTest::newRow("write fails half-way") << WriteFailsHalfway << OldVersion;
    QTest::newRow("write in place fails half-way") << WriteInPlaceFailsHalfway << OldVersion;
}

void TestSaveFaults::failedSaveLeavesAWholeVersion()
{
    QFETCH(Fault, fault);
    QFETCH(OnDisk, onDisk);
    if (needsUnprivilegedUser(fault) && runsAsRoot())
        QSKIP("root writes into read-only files and folders");

    SubjectMap subjects;
    QVERIFY(load(services.context(), m_file, subjects));
    SubjectFile &record = subjects.first();
    QSignalSpy failed(&services.saves, &SaveStatus::saveFailed);
    QSignalSpy succeeded(&services.saves, &SaveStatus::saveSucceeded);

    inject(fault);
    if (onDisk != NewVersion)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Saving .* failed")));
    record.setValue(0, response, QString::fromUtf8(edit));

    switch (onDisk) {
    case OldVersion:
        QCOMPARE(readFile(m_file), oldVersion);
        break;
    case NewVersion:
        QCOMPARE(readFile(m_file), newVersion);
        break;
    case NoFile:
        QVERIFY(!QFileInfo::exists(m_file));
        break;
    case Folder:
        QVERIFY(QFileInfo(m_file).isDir());
        QVERIFY(QDir(m_file).isEmpty());
        break;
    }
    // Nothing else is left behind, not even a temporary file; the change
    // journal beside the file is no leftover.
    const QStringList entries = onDisk == NoFile ? QStringList() : QStringList{"subject.dat"};
    QStringList left =
        QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.removeIf([](const QString &name) { return name.startsWith(journalName); });
    QCOMPARE(left, entries);
    QCOMPARE(record.value(0, response), QString::fromUtf8(edit));
    QCOMPARE(failed.size(), onDisk == NewVersion ? 0 : 1);
    QCOMPARE(services.saves.lastFailure(m_file).isEmpty(), onDisk == NewVersion);

    remove(fault);
    record.setValue(0, note, QStringLiteral("later"));
    QCOMPARE(readFile(m_file), laterVersion);
    QVERIFY(services.saves.lastFailure(m_file).isEmpty());
    QCOMPARE(succeeded.size(), onDisk == NewVersion ? 2 : 1);
}

void TestSaveFaults::killedWhileSavingLeavesAWholeVersion_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<bool>("firstWrite");
    QTest::newRow("replaced") << false << false;
    // The copy kept before each write puts a torn file back at the next load.
    QTest::newRow("in place, the folder read-only") << true << false;
    // The first change makes the journal and records the originals first.
    QTest::newRow("the first write, which makes the journal") << false << true;
}

// The kills come at random moments within the next few saves, measured by how
// long the first save took on this machine, or within the first write, which
// makes the journal, with a journal and a file made anew for each kill. Every
// save is journalled: the journal commits an entry before the file is
// written, so its last change is the file's version or the one after it, and
// the next change brings the journal in line with the file first.
void TestSaveFaults::killedWhileSavingLeavesAWholeVersion()
{
    QFETCH(bool, inPlace);
    QFETCH(bool, firstWrite);
    if (inPlace && runsAsRoot())
        QSKIP("root writes into read-only folders");
    constexpr int kills = 30;
    const QByteArray before = dataFile("before", {}, otherRowsOfLargeFile);
    writeFile(m_file, before);
    if (inPlace)
        QVERIFY(QFile::setPermissions(m_folder, readOnly));
    const QString settings = m_dir->filePath(QStringLiteral("saveloop.ini"));
    const QRegularExpression version(QStringLiteral("^version [0-9]+$"));
    qint64 firstWriteMicroseconds = 0;
    // A failure names its seed; QUILLMAR_TEST_SEED gives it back to replay the kills.
    bool seedGiven = false;
    const quint32 givenSeed = qgetenv("QUILLMAR_TEST_SEED").toUInt(&seedGiven);
    const quint32 seed = seedGiven ? givenSeed : QRandomGenerator::system()->generate();
    qInfo("kill moments from seed %u (QUILLMAR_TEST_SEED=%u to replay them)", seed, seed);
    QRandomGenerator random(seed);
    for (int kill = 0; kill < kills; ++kill) {
        if (firstWrite) {
            writeFile(m_file, before);
            for (const QString &name :
                 QDir(m_folder).entryList({journalName + u'*'}, QDir::Files | QDir::Hidden))
                QVERIFY(QFile::remove(m_folder + u'/' + name));
        }
        QProcess saver;
        saver.start(QStringLiteral(QUILLMAR_SAVELOOP), {m_file, settings});
        QVERIFY(saver.waitForReadyRead());
        QCOMPARE(saver.readLine(), QByteArray("loaded\n"));
        QElapsedTimer firstSave;
        firstSave.start();
        if (!firstWrite || kill == 0) {
            QVERIFY(saver.canReadLine() || saver.waitForReadyRead());
            QCOMPARE(saver.readLine(), QByteArray("saved\n"));
            firstWriteMicroseconds = std::max<qint64>(firstSave.nsecsElapsed() / 1000, 1);
            QThread::usleep(random.bounded(3 * firstWriteMicroseconds));
        } else {
            QThread::usleep(random.bounded(2 * firstWriteMicroseconds));
        }
        QCOMPARE(::kill(pid_t(saver.processId()), SIGKILL), 0);
        QVERIFY(saver.waitForFinished());

        // What the load and the save after it told the scorer, for a failure.
        QStringList notices;
        const QMetaObject::Connection noticed =
            connect(&services.saves, &SaveStatus::noticed,
                    [&notices](const QString &, const QString &text) { notices.append(text); });
        const auto noticedConnection = qScopeGuard([&noticed] { disconnect(noticed); });
        SubjectMap subjects;
        QVERIFY2(load(services.context(), m_file, subjects),
                 "the killed save left a file that does not load");
        const QString saved = subjects.first().value(0, response);
        QVERIFY2(version.match(saved).hasMatch() || (firstWrite && saved == u"before"),
                 qPrintable(saved));
        QCOMPARE(readFile(m_file), dataFile(saved.toUtf8(), {}, otherRowsOfLargeFile));

        // The lock of the killed save is not left stuck.
        QSignalSpy succeeded(&services.saves, &SaveStatus::saveSucceeded);
        subjects.first().setValue(0, response, QStringLiteral("after the kill"));
        QCOMPARE(succeeded.size(), 1);
        QCOMPARE(readFile(m_file), dataFile("after the kill", {}, otherRowsOfLargeFile));
        // No copy outlives a confirmed write.
        const QDir copies(m_dir->filePath(QStringLiteral("user-data/Quillmar/in-place-copies")));
        const QStringList left = copies.entryList(QDir::Files);
        QVERIFY2(left.isEmpty(),
                 qPrintable(QStringLiteral("left in %1: %2 (all: %3); notices: %4; last failure: "
                                           "%5; history: %6")
                                .arg(copies.path(), left.join(u", "),
                                     copies.entryList(QDir::Files | QDir::Hidden).join(u", "),
                                     notices.join(u" | "), services.saves.lastFailure(m_file),
                                     services.history.message(m_file))));

        // The original as the first load found it, whatever was cut off.
        ChangeJournal *journal = FileJournal::of(*subjects.first().dataFile);
        QVERIFY(journal);
        const QList<HistoryEntry> entries = journal->entriesOf(subjects.first().storyKey(0));
        QVERIFY(entries.size() >= 3);
        QCOMPARE(entries.first().origin, ChangeOrigin::Original);
        QCOMPARE(entries.first().after, QStringLiteral("before"));
        QCOMPARE(entries.last().after, QStringLiteral("after the kill"));
        QCOMPARE(entries.last().before, saved);
        // Before this change, the journal was brought in line with the file.
        const auto lastOfResponse =
            std::find_if(entries.crbegin() + 1, entries.crend(),
                         [](const HistoryEntry &entry) { return entry.field == response; });
        QCOMPARE(lastOfResponse->after, saved);
        const auto lastChange =
            std::find_if(entries.crbegin() + 1, entries.crend(), [](const HistoryEntry &entry) {
                return entry.field == response && entry.origin == ChangeOrigin::Menu;
            });
        const int journalled = lastChange == entries.crend() ? 0 : versionNumber(lastChange->after);
        const int onDisk = std::max(versionNumber(saved), 0);
        QVERIFY2(
            journalled == onDisk || journalled == onDisk + 1,
            qPrintable(QStringLiteral("version %1 journalled, file has ").arg(journalled) + saved));
        QCOMPARE(QDir(m_folder).entryList({journalName + QStringLiteral(".damaged-*")},
                                          QDir::Files | QDir::Hidden),
                 QStringList());
    }
}

// Two processes load the file and save an edit each at the same moment: the
// second sees the first one's change and fails, and the first one's edit is
// on disk. Many rounds, since the moments differ from round to round.
void TestSaveFaults::concurrentSavesLoseNoChange()
{
    constexpr int rounds = 15;
    // Large enough that a save takes a good while, as with a long study.
    constexpr int rowsOfRacedFile = 100000;
    QByteArrayList lines = {header, line("s", "story1", "one"), line("s", "story2", "two")};
    for (int row = 0; row < rowsOfRacedFile; ++row)
        lines.append(line("s", "trial" + QByteArray::number(row), "no story here"));
    const QByteArray original = lines.join("\r\n");
    const QString settings = m_dir->filePath(QStringLiteral("saveloop.ini"));
    for (int round = 0; round < rounds; ++round) {
        // Each round's own: the journal keeps the entries of every round.
        const QList<QByteArray> responses = {"first writer's edit " + QByteArray::number(round),
                                             "second writer's edit " + QByteArray::number(round)};
        writeFile(m_file, original);
        std::vector<std::unique_ptr<QProcess>> savers;
        for (int story = 0; story < 2; ++story) {
            savers.push_back(std::make_unique<QProcess>());
            savers.back()->start(
                QStringLiteral(QUILLMAR_SAVELOOP),
                {m_file, settings, QString::number(story), QString::fromUtf8(responses.at(story))});
        }
        for (const auto &saver : savers) {
            QVERIFY(saver->waitForReadyRead());
            QCOMPARE(saver->readLine(), QByteArray("loaded\n"));
        }
        // Unwritten, the second one's line would wait until the first one ends.
        for (const auto &saver : savers) {
            saver->write("go\n");
            QVERIFY(saver->waitForBytesWritten());
        }
        QList<bool> saved;
        for (const auto &saver : savers) {
            QVERIFY(saver->waitForFinished());
            const QByteArray outcome = saver->readAllStandardOutput();
            saved.append(outcome == "saved\n");
            if (!saved.last())
                QVERIFY2(outcome.contains("changed on disk by another program"), outcome);
        }
        QCOMPARE(saved.count(true), 1);

        SubjectMap subjects;
        QVERIFY(load(services.context(), m_file, subjects));
        for (int story = 0; story < 2; ++story) {
            const QString expected = saved.at(story)
                                         ? QString::fromUtf8(responses.at(story))
                                         : QString::fromUtf8(story == 0 ? "one" : "two");
            QCOMPARE(subjects.first().value(story, response), expected);
            // Both writers journalled their change before saving: neither entry is lost.
            ChangeJournal *journal = FileJournal::of(*subjects.first().dataFile);
            QVERIFY(journal);
            const QList<HistoryEntry> entries =
                journal->entriesOf(subjects.first().storyKey(story));
            QStringList found;
            for (const HistoryEntry &entry : entries)
                found << ChangeOrigins::name(entry.origin) + QLatin1Char('=') + entry.after;
            QVERIFY2(std::any_of(entries.cbegin(), entries.cend(),
                                 [&](const HistoryEntry &entry) {
                                     return entry.field == response &&
                                            entry.after == QString::fromUtf8(responses.at(story));
                                 }),
                     qPrintable(QStringLiteral("round %1, story %2: %3; %4; %5")
                                    .arg(round)
                                    .arg(story)
                                    .arg(found.join(QStringLiteral(" | ")), journal->readFailure(),
                                         services.history.message(m_file))));
        }
    }
}

void TestSaveFaults::otherProgramsEditIsKept_data()
{
    QTest::addColumn<OtherEdit>("otherEdit");
    QTest::newRow("rewritten in place, time set back (cp -p, touch -r)") << RewrittenInPlace;
    QTest::newRow("replaced by a copy with the old time (rsync -t)") << ReplacedByCopy;
}

void TestSaveFaults::otherProgramsEditIsKept()
{
    QFETCH(OtherEdit, otherEdit);
    SubjectMap subjects;
    QVERIFY(load(services.context(), m_file, subjects));
    SubjectFile &record = subjects.first();

    // The same size, another byte, the old modification time.
    QByteArray othersVersion = oldVersion;
    othersVersion.replace("before", "BEFORE");
    QCOMPARE(othersVersion.size(), oldVersion.size());
    const QString written =
        otherEdit == RewrittenInPlace ? m_file : m_dir->filePath(QStringLiteral("copy.dat"));
    {
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(othersVersion), othersVersion.size());
        QVERIFY(file.setFileTime(m_modified, QFileDevice::FileModificationTime));
    }
    if (otherEdit == ReplacedByCopy)
        QCOMPARE(std::rename(QFile::encodeName(written), QFile::encodeName(m_file)), 0);
    QCOMPARE(QFileInfo(m_file).lastModified(), m_modified);
    QCOMPARE(QFileInfo(m_file).size(), qint64(oldVersion.size()));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("changed on disk")));
    record.setValue(0, response, QString::fromUtf8(edit));
    QCOMPARE(readFile(m_file), othersVersion);
    QVERIFY(services.saves.lastFailure(m_file).contains(QStringLiteral("changed on disk")));
}

void TestSaveFaults::saveKeepsMetadata_data()
{
    QTest::addColumn<Metadata>("metadata");
    QTest::newRow("every mode bit, setgid among them") << EveryModeBit;
    QTest::newRow("extended attribute") << ExtendedAttribute;
    QTest::newRow("access control list") << AccessControlList;
    QTest::newRow("hard link, written in place") << HardLink;
    QTest::newRow("owner and group of another user") << OwnerAndGroup;
    QTest::newRow("read-only file saved by root") << ReadOnlyForRoot;
}

namespace {

const QByteArray attributeName = "user.quillmar.test";
const QByteArray aclName = "system.posix_acl_access";

// An access list in the system's own form: owner rw, the user 65534 r, group r,
// mask r, others nothing.
QByteArray accessControlList()
{
    QByteArray acl;
    const auto append = [&acl](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            acl.append(char((value >> (8 * i)) & 0xFF));
    };
    append(2, 4); // version
    const quint32 undefined = 0xFFFFFFFF;
    for (const auto &[tag, perm, id] : {std::tuple<quint32, quint32, quint32>{0x01, 6, undefined},
                                        {0x02, 4, 65534},
                                        {0x04, 4, undefined},
                                        {0x10, 4, undefined},
                                        {0x20, 0, undefined}}) {
        append(tag, 2);
        append(perm, 2);
        append(id, 4);
    }
    return acl;
}

QByteArray attribute(const QString &path, const QByteArray &name)
{
    QByteArray value(256, '\0');
    const ssize_t size =
        ::getxattr(QFile::encodeName(path).constData(), name.constData(), value.data(), 256);
    return size < 0 ? QByteArray() : value.left(size);
}

bool setAttribute(const QString &path, const QByteArray &name, const QByteArray &value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name.constData(), value.constData(),
                      size_t(value.size()), 0) == 0;
}

struct stat statusOf(const QString &path)
{
    struct stat status
    {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

} // namespace

// A save keeps what the file carries besides its bytes; a file that a
// replace would change is written in place, and the scorer is told once.
void TestSaveFaults::saveKeepsMetadata()
{
    QFETCH(Metadata, metadata);
    const QString otherName = m_folder + QStringLiteral("/other name.dat");
    switch (metadata) {
    case EveryModeBit:
        QCOMPARE(::chmod(QFile::encodeName(m_file).constData(), 02640), 0);
        if ((statusOf(m_file).st_mode & 07777) != 02640)
            QSKIP("the file system keeps no setgid bit here");
        break;
    case ExtendedAttribute:
        if (!setAttribute(m_file, attributeName, "kept"))
            QSKIP("the file system keeps no user attributes here");
        break;
    case AccessControlList:
        if (!setAttribute(m_file, aclName, accessControlList()))
            QSKIP("the file system keeps no access control lists here");
        break;
    case HardLink:
        QCOMPARE(
            ::link(QFile::encodeName(m_file).constData(), QFile::encodeName(otherName).constData()),
            0);
        break;
    case OwnerAndGroup:
        if (!runsAsRoot())
            QSKIP("only root can give a file another user's owner and group");
        QCOMPARE(::chown(QFile::encodeName(m_file).constData(), 65534, 65534), 0);
        break;
    case ReadOnlyForRoot:
        if (!runsAsRoot())
            QSKIP("only root writes a read-only file");
        QCOMPARE(::chmod(QFile::encodeName(m_file).constData(), 0444), 0);
        break;
    }
    const struct stat before = statusOf(m_file);
    const QByteArray attributeBefore = attribute(m_file, attributeName);
    const QByteArray aclBefore = attribute(m_file, aclName);

    SubjectMap subjects;
    QVERIFY(load(services.context(), m_file, subjects));
    QSignalSpy noticed(&services.saves, &SaveStatus::noticed);
    QSignalSpy succeeded(&services.saves, &SaveStatus::saveSucceeded);
    subjects.first().setValue(0, response, QString::fromUtf8(edit));
    subjects.first().setValue(0, note, QStringLiteral("later"));

    QCOMPARE(succeeded.size(), 2);
    QCOMPARE(readFile(m_file), laterVersion);
    const struct stat after = statusOf(m_file);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(attribute(m_file, attributeName), attributeBefore);
    QCOMPARE(attribute(m_file, aclName), aclBefore);
    // Told once, however many saves.
    QCOMPARE(noticed.size(), metadata == HardLink ? 1 : 0);
    if (metadata == HardLink) {
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(readFile(otherName), laterVersion);
        QCOMPARE(after.st_nlink, nlink_t(2));
        QVERIFY(noticed.first().at(1).toString().contains(QStringLiteral("hard links")));
    }
}

// A disk that fills up during a save: the system says so, and so does the
// save. The disk is a small file system of its own, mounted in a namespace
// of an unprivileged user.
void TestSaveFaults::fullDiskIsReported()
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        QSKIP("unshare is not installed");
    const QString mountPoint = m_dir->filePath(QStringLiteral("small disk"));
    QVERIFY(QDir().mkpath(mountPoint));
    const QString script = QStringLiteral("mount -t tmpfs -o size=256k none \"$1\" || exit 77\n"
                                          "cp \"$2\" \"$1/subject.dat\"\n"
                                          "head -c 200000 /dev/zero > \"$1/filler\" 2>/dev/null\n"
                                          "echo go | \"$3\" \"$1/subject.dat\" \"$4\" 0 \"$5\"\n"
                                          "cmp -s \"$2\" \"$1/subject.dat\" && echo unchanged\n");
    QProcess shell;
    shell.start(unshare,
                {QStringLiteral("-r"), QStringLiteral("-m"), QStringLiteral("sh"),
                 QStringLiteral("-c"), script, QStringLiteral("sh"), mountPoint, m_file,
                 QStringLiteral(QUILLMAR_SAVELOOP), m_dir->filePath(QStringLiteral("saveloop.ini")),
                 QString(60000, QLatin1Char('x'))});
    QVERIFY(shell.waitForFinished());
    if (shell.exitCode() == 77 || shell.exitStatus() != QProcess::NormalExit)
        QSKIP("no file system of its own can be mounted here");
    const QByteArray output = shell.readAllStandardOutput();
    QCOMPARE(output,
             QByteArray("loaded\nfailed: Writing the file failed: no space left on the disk\n"
                        "unchanged\n"));
}

void TestSaveFaults::staleInPlaceCopyNeverOverwritesLaterWork_data()
{
    QTest::addColumn<LaterChange>("later");
    QTest::addColumn<bool>("putBack");

    // Another program's finished save: a whole file, kept with the copy.
    QTest::newRow("replaced by another program") << ReplacedByOtherProgram << false;
    QTest::newRow("rewritten in place by another program, longer")
        << RewrittenInPlaceByOtherProgram << false;
    // What a save cut off would have left: the copy goes back.
    QTest::newRow("cut short in place") << CutShortInPlace << true;
}

// A save in place whose copy was not removed, then a change of the file: the
// next load puts the copy back only over a file that this save may have torn.
void TestSaveFaults::staleInPlaceCopyNeverOverwritesLaterWork()
{
    QFETCH(LaterChange, later);
    QFETCH(bool, putBack);
    // A second name makes every save write in place, for root as well.
    QCOMPARE(::link(QFile::encodeName(m_file), QFile::encodeName(m_file + QStringLiteral(".2"))),
             0);
    const QDir copies(m_dir->filePath(QStringLiteral("user-data/Quillmar/in-place-copies")));
    {
        SubjectMap subjects;
        QVERIFY(load(services.context(), m_file, subjects));
        copyRemovalFails = true;
        subjects.first().setValue(0, response, QString::fromUtf8(edit));
        copyRemovalFails = false;
        QVERIFY(services.saves.lastFailure(m_file).isEmpty());
    }
    QCOMPARE(readFile(m_file), newVersion);
    QCOMPARE(copies.entryList(QDir::Files).size(), 2);

    QByteArray laterBytes = laterVersion;
    switch (later) {
    case ReplacedByOtherProgram: {
        QSaveFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(laterVersion), laterVersion.size());
        QVERIFY(file.commit());
        break;
    }
    case RewrittenInPlaceByOtherProgram:
        writeFile(m_file, laterVersion);
        break;
    case CutShortInPlace:
        laterBytes = newVersion.left(newVersion.size() / 2);
        QVERIFY(QFile::resize(m_file, laterBytes.size()));
        break;
    }
    QCOMPARE(readFile(m_file), laterBytes);

    QSignalSpy noticed(&services.saves, &SaveStatus::noticed);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^.*subject.dat ")));
    SubjectMap subjects;
    QVERIFY(load(services.context(), m_file, subjects));
    QCOMPARE(noticed.size(), 1);
    const QString notice = noticed.first().at(1).toString();
    if (putBack) {
        QCOMPARE(readFile(m_file), oldVersion);
        QVERIFY2(notice.contains(QStringLiteral("half-written")), qPrintable(notice));
        QCOMPARE(copies.entryList(QDir::Files), QStringList());
        return;
    }
    QCOMPARE(readFile(m_file), laterBytes);
    QCOMPARE(subjects.first().value(0, response), QString::fromUtf8(edit));
    QCOMPARE(subjects.first().value(0, note), QStringLiteral("later"));
    const QStringList kept = copies.entryList(QDir::Files);
    QCOMPARE(kept.size(), 1);
    QVERIFY2(notice.contains(QStringLiteral("changed since a save that wrote it in place")) &&
                 notice.contains(QDir::toNativeSeparators(copies.filePath(kept.first()))),
             qPrintable(notice));
    QCOMPARE(readFile(copies.filePath(kept.first())), oldVersion);
}

// A load while another save holds the file's lock, its copy and record kept
// and the file half-written, must neither put the copy back over the file
// nor let a save replace the copy; once the lock is free, a load puts it back.
// A lock on the file's own descriptor blocks one on another descriptor of the
// same process as it does another process's.
void TestSaveFaults::loadLeavesTheCopyOfASaveThatHoldsTheLock()
{
    QCOMPARE(::link(QFile::encodeName(m_file), QFile::encodeName(m_file + QStringLiteral(".2"))),
             0);
    const QDir copies(m_dir->filePath(QStringLiteral("user-data/Quillmar/in-place-copies")));
    {
        SubjectMap subjects;
        QVERIFY(load(services.context(), m_file, subjects));
        copyRemovalFails = true;
        subjects.first().setValue(0, response, QString::fromUtf8(edit));
        copyRemovalFails = false;
        QVERIFY(services.saves.lastFailure(m_file).isEmpty());
    }
    const QStringList kept = copies.entryList(QDir::Files);
    QCOMPARE(kept.size(), 2);
    const QString copyPath = copies.filePath(kept.filter(QStringLiteral(".copy")).value(0));
    QCOMPARE(readFile(copyPath), oldVersion);
    // The save in the middle of its write, at a line end so that the file
    // still reads as a data file and a save of it can be tried.
    const QByteArray halfWritten =
        newVersion.left(newVersion.indexOf("\r\n", newVersion.size() / 2));
    QVERIFY(QFile::resize(m_file, halfWritten.size()));

    QSignalSpy noticed(&services.saves, &SaveStatus::noticed);
    std::optional<FileLock> liveSave(std::in_place, m_file);
    QVERIFY(liveSave->isLocked());
    SubjectMap halfLoaded;
    QVERIFY(load(services.context(), m_file, halfLoaded));
    QCOMPARE(readFile(m_file), halfWritten);
    QCOMPARE(copies.entryList(QDir::Files), kept);
    QCOMPARE(readFile(copyPath), oldVersion);
    for (const QList<QVariant> &notice : noticed)
        QVERIFY2(!notice.at(1).toString().contains(QStringLiteral("half-written")),
                 qPrintable(notice.at(1).toString()));

    // The live save was cut off: its copy is still needed.
    liveSave.reset();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Saving .* failed")));
    halfLoaded.first().setValue(0, note, QStringLiteral("after the load"));
    const QString failure = services.saves.lastFailure(m_file);
    QVERIFY2(failure.contains(QStringLiteral("still needed")), qPrintable(failure));
    QCOMPARE(readFile(m_file), halfWritten);
    QCOMPARE(copies.entryList(QDir::Files), kept);
    QCOMPARE(readFile(copyPath), oldVersion);

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^.*subject.dat ")));
    SubjectMap subjects;
    QVERIFY(load(services.context(), m_file, subjects));
    QCOMPARE(readFile(m_file), oldVersion);
    QVERIFY(!noticed.isEmpty());
    const QString notice = noticed.last().at(1).toString();
    QVERIFY2(notice.contains(QStringLiteral("half-written")), qPrintable(notice));
    QCOMPARE(copies.entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
