#include "core/data/datparser.h"
#include "core/data/savestatus.h"
#include "core/data/subjectfile.h"
#include "datafiletesting.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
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

private slots:
    void init();
    void cleanup();
    void failedSaveLeavesAWholeVersion_data();
    void failedSaveLeavesAWholeVersion();
    void killedWhileSavingLeavesAWholeVersion();
    void concurrentSavesLoseNoChange();
    void otherProgramsEditIsKept_data();
    void otherProgramsEditIsKept();

private:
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

} // namespace

void TestSaveFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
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
    QVERIFY(load(m_file, subjects));
    SubjectFile &record = subjects.first();
    QSignalSpy failed(SaveStatus::instance(), &SaveStatus::saveFailed);
    QSignalSpy succeeded(SaveStatus::instance(), &SaveStatus::saveSucceeded);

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
    // Nothing else is left behind, not even a temporary file.
    const QStringList entries = onDisk == NoFile ? QStringList() : QStringList{"subject.dat"};
    QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             entries);
    QCOMPARE(record.value(0, response), QString::fromUtf8(edit));
    QCOMPARE(failed.size(), onDisk == NewVersion ? 0 : 1);
    QCOMPARE(SaveStatus::instance()->lastFailure(m_file).isEmpty(), onDisk == NewVersion);

    remove(fault);
    record.setValue(0, note, QStringLiteral("later"));
    QCOMPARE(readFile(m_file), laterVersion);
    QVERIFY(SaveStatus::instance()->lastFailure(m_file).isEmpty());
    QCOMPARE(succeeded.size(), onDisk == NewVersion ? 2 : 1);
}

// The kills come at random moments within the next few saves, measured by how
// long the first save took on this machine.
void TestSaveFaults::killedWhileSavingLeavesAWholeVersion()
{
    constexpr int kills = 30;
    writeFile(m_file, dataFile("before", {}, otherRowsOfLargeFile));
    const QString settings = m_dir->filePath(QStringLiteral("saveloop.ini"));
    const QRegularExpression version(QStringLiteral("^version [0-9]+$"));
    for (int kill = 0; kill < kills; ++kill) {
        QProcess saver;
        saver.start(QStringLiteral(QUILLMAR_SAVELOOP), {m_file, settings});
        QVERIFY(saver.waitForReadyRead());
        QCOMPARE(saver.readLine(), QByteArray("loaded\n"));
        QElapsedTimer firstSave;
        firstSave.start();
        QVERIFY(saver.canReadLine() || saver.waitForReadyRead());
        QCOMPARE(saver.readLine(), QByteArray("saved\n"));
        const qint64 saveMicroseconds = std::max<qint64>(firstSave.nsecsElapsed() / 1000, 1);
        QThread::usleep(QRandomGenerator::global()->bounded(3 * saveMicroseconds));
        QCOMPARE(::kill(pid_t(saver.processId()), SIGKILL), 0);
        QVERIFY(saver.waitForFinished());

        SubjectMap subjects;
        QVERIFY2(load(m_file, subjects), "the killed save left a file that does not load");
        const QString saved = subjects.first().value(0, response);
        QVERIFY2(version.match(saved).hasMatch(), qPrintable(saved));
        QCOMPARE(readFile(m_file), dataFile(saved.toUtf8(), {}, otherRowsOfLargeFile));

        // The lock of the killed save is not left stuck.
        QSignalSpy succeeded(SaveStatus::instance(), &SaveStatus::saveSucceeded);
        subjects.first().setValue(0, response, QStringLiteral("after the kill"));
        QCOMPARE(succeeded.size(), 1);
        QCOMPARE(readFile(m_file), dataFile("after the kill", {}, otherRowsOfLargeFile));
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
    const QList<QByteArray> responses = {"first writer's edit", "second writer's edit"};

    for (int round = 0; round < rounds; ++round) {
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
        QVERIFY(load(m_file, subjects));
        for (int story = 0; story < 2; ++story) {
            const QString expected = saved.at(story)
                                         ? QString::fromUtf8(responses.at(story))
                                         : QString::fromUtf8(story == 0 ? "one" : "two");
            QCOMPARE(subjects.first().value(story, response), expected);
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
    QVERIFY(load(m_file, subjects));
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
    QVERIFY(
        SaveStatus::instance()->lastFailure(m_file).contains(QStringLiteral("changed on disk")));
}

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
