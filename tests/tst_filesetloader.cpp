/*
 * Gives files to a FileSetLoader one at a time and compares the outcome it returns: loaded, with
 * the subject keys found, or refused, with a reason. A loader works on the SubjectMap it was built
 * with, so the tests that load look at both the outcome and the map afterwards. Whether a file is
 * taken depends on what is in that map and on what the same loader met before, so the order of the
 * calls within a test matters. The files written lie in one temporary folder shared by all tests,
 * and no two tests write the same path.
 */
#include "core/data/datafilereader.h"
#include "core/data/datparser.h"
#include "core/data/filesetloader.h"
#include "core/data/loadedfileindex.h"
#include "datafiletesting.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

using namespace DataFileTesting;

class TestFileSetLoader : public QObject
{
    Q_OBJECT

private slots:
    void givesEachFileItsOutcome();
    void countsSubjectsLoadedBefore();
    void checkCountsEarlierFilesWithoutLoading();
    void notWritableFileIsLoaded();
    void nonLocalUrlIsRefusedWithItsLocation();
    void keysThatRunTogetherAlikeDoNotCollide();
    void refusesWhatIsNoRegularFileBeforeReading_data();
    void refusesWhatIsNoRegularFileBeforeReading();
    void refusesFileLargerThanFreeMemory();
    void refusesFileThatGrowsWhileRead();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    // Writes the header and one line of the subject, and returns the path. The file then yields a
    // single key of subject and bare file name: other/a.dat with subject 1 gives ("1", "a.dat"),
    // without the folder.
    QString dataFile(const QString &name, const QByteArray &subject);

    // QTest runs all tests on one object, so files written by one test are still there in the
    // next.
    QTemporaryDir m_dir;
    DefaultFilterSettings m_settings;
};

QString TestFileSetLoader::dataFile(const QString &name, const QByteArray &subject)
{
    return writeFile(m_dir.filePath(name), header + "\n" + line(subject, "story1", "text"));
}

void TestFileSetLoader::givesEachFileItsOutcome()
{
    // Same subject and same file name in two folders: the paths differ, but both files give the
    // key ("1", "a.dat").
    const QString a = dataFile(QStringLiteral("a.dat"), "1");
    const QString copy = dataFile(QStringLiteral("other/a.dat"), "1");
    const QString headerOnly = writeFile(m_dir.filePath(QStringLiteral("head.dat")), header);
    const QString missing = m_dir.filePath(QStringLiteral("gone.dat"));
    SubjectMap subjects;
    FileSetLoader loader(subjects);

    const FileSetLoader::Outcome loaded = loader.load(a);
    QVERIFY(loaded.isLoaded());
    QCOMPARE(loaded.path, a);
    QCOMPARE(loaded.shownName(), QStringLiteral("a.dat"));
    QCOMPARE(loaded.subjectKeys, (QList<SubjectKey>{{"1", "a.dat"}}));

    // The path decides before the keys do: the keys of a.dat are taken too by now, yet the file
    // itself gets the more exact reason, and only the copy is told that its keys are taken.
    QCOMPARE(loader.load(a).reason, QStringLiteral("This file is already loaded."));
    QCOMPARE(loader.load(copy).reason, LoadedFileIndex::keysTakenReason());
    QCOMPARE(loader.load(headerOnly).reason,
             QStringLiteral("Not enough data in file (only a header?)"));
    const FileSetLoader::Outcome gone = loader.load(missing);
    QCOMPARE(gone.reason, QStringLiteral("No such file."));
    QVERIFY(!gone.writable);
    QVERIFY(gone.subjectKeys.isEmpty());
    // The folder exists because the copy was written into it above.
    QCOMPARE(loader.load(m_dir.filePath(QStringLiteral("other"))).reason,
             QStringLiteral("This is a folder, not a data file."));

    // The five refusals left no trace: the map still holds the one subject of the first load.
    QCOMPARE(subjects.keys(), (QList<SubjectKey>{{"1", "a.dat"}}));
    QCOMPARE(subjects.first().filePath, a);
}

void TestFileSetLoader::countsSubjectsLoadedBefore()
{
    // This file gets into the map through load(), before there is a loader. The loader has to take
    // its path and keys from the map it is given, not just from its own calls.
    const QString a = dataFile(QStringLiteral("before/a.dat"), "7");
    SubjectMap subjects;
    QVERIFY(load(services.context(), a, subjects));

    FileSetLoader loader(subjects);
    QCOMPARE(loader.load(a).reason, QStringLiteral("This file is already loaded."));
    QCOMPARE(loader.load(dataFile(QStringLiteral("after/a.dat"), "7")).reason,
             LoadedFileIndex::keysTakenReason());
    // Subject 7 again, but the other file name makes it another key, so both stand side by side.
    QVERIFY(loader.load(dataFile(QStringLiteral("after/b.dat"), "7")).isLoaded());
    QCOMPARE(subjects.keys(), (QList<SubjectKey>{{"7", "a.dat"}, {"7", "b.dat"}}));
}

void TestFileSetLoader::checkCountsEarlierFilesWithoutLoading()
{
    const QString first = dataFile(QStringLiteral("x/s.dat"), "2");
    const QString second = dataFile(QStringLiteral("y/s.dat"), "2");
    SubjectMap subjects;
    // check() judges like load() but leaves the map alone. The checker must therefore remember by
    // itself what it has passed: the first file makes the second one collide, and is itself a
    // repeat when it comes again.
    FileSetLoader checker(subjects);

    const FileSetLoader::Outcome checked = checker.check(DatParser(first));
    QVERIFY(checked.isLoaded());
    QCOMPARE(checked.subjectKeys, (QList<SubjectKey>{{"2", "s.dat"}}));
    QCOMPARE(checker.check(DatParser(second)).reason, LoadedFileIndex::keysTakenReason());
    QCOMPARE(checker.check(DatParser(first)).reason,
             QStringLiteral("This file is already loaded."));
    QVERIFY(subjects.isEmpty());
}

void TestFileSetLoader::notWritableFileIsLoaded()
{
    // Permission bits do not stop root from writing, so the outcome would be writable and the test
    // would fail for no reason.
    if (geteuid() == 0)
        QSKIP("root may write read-only files");
    const QString path = dataFile(QStringLiteral("ro.dat"), "1");
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    SubjectMap subjects;
    const FileSetLoader::Outcome outcome = FileSetLoader(subjects).load(path);
    QVERIFY(outcome.isLoaded());
    QVERIFY(!outcome.writable);
    QCOMPARE(subjects.size(), 1);
}

void TestFileSetLoader::nonLocalUrlIsRefusedWithItsLocation()
{
    // notLocal() is static and makes an outcome without a loader or a map. With no local file to
    // name, the whole location is shown instead of a.dat alone.
    const FileSetLoader::Outcome outcome =
        FileSetLoader::notLocal(QUrl(QStringLiteral("https://example.org/a.dat")));
    QVERIFY(!outcome.isLoaded());
    QVERIFY(!outcome.isLocalFile);
    QCOMPARE(outcome.shownName(), QStringLiteral("https://example.org/a.dat"));
}

// Subject "12" of 3.dat and subject "1" of 23.dat in one folder are two
// subjects, listed where their id and file name run together would place them.
void TestFileSetLoader::keysThatRunTogetherAlikeDoNotCollide()
{
    // Run together, "12" and "3.dat" give 123.dat, and so do "1" and "23.dat". A key compared as
    // one string would take them for the same subject.
    const QString three = dataFile(QStringLiteral("3.dat"), "12");
    const QString twentyThree = dataFile(QStringLiteral("23.dat"), "1");
    const QString later = dataFile(QStringLiteral("3a.dat"), "12");
    SubjectMap subjects;
    FileSetLoader loader(subjects);
    // Loaded in another order than the one expected below, so that the list shows the sorting of
    // the map and not the order of loading.
    QVERIFY(loader.load(later).isLoaded());
    QVERIFY(loader.load(three).isLoaded());
    const FileSetLoader::Outcome outcome = loader.load(twentyThree);
    QVERIFY2(outcome.isLoaded(), qPrintable(outcome.reason));

    QCOMPARE(subjects.keys(),
             (QList<SubjectKey>{{"1", "23.dat"}, {"12", "3.dat"}, {"12", "3a.dat"}}));
    // The two alike keys must also lead to their own files, not just both be listed.
    QCOMPARE(subjects.value({"1", "23.dat"}).filePath, twentyThree);
    QCOMPARE(subjects.value({"12", "3.dat"}).filePath, three);
}

void TestFileSetLoader::refusesWhatIsNoRegularFileBeforeReading_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    const QString notRegular = QStringLiteral(
        "This is no regular file (it is a device, a pipe or a socket), so it was not read.");
    // Opened for reading, a pipe without a writer blocks until one comes.
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.dat"));
    // mkfifo() returns 0 on success. Mode 0600 lets the owner read the pipe, so a refusal cannot
    // come from missing rights.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QTest::newRow("pipe") << fifo << notRegular;
    // Read to its end, it never ends.
    if (QFileInfo::exists(QStringLiteral("/dev/zero")))
        QTest::newRow("endless device") << QStringLiteral("/dev/zero") << notRegular;
    // A folder is no regular file either, but it has a reason of its own.
    QTest::newRow("folder") << m_dir.path() << QStringLiteral("This is a folder, not a data file.");
}

void TestFileSetLoader::refusesWhatIsNoRegularFileBeforeReading()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    SubjectMap subjects;
    const FileSetLoader::Outcome outcome = FileSetLoader(subjects).load(path);
    QCOMPARE(outcome.reason, reason);
    QVERIFY(subjects.isEmpty());
}

// A sparse file takes no room on disk, whatever its size.
void TestFileSetLoader::refusesFileLargerThanFreeMemory()
{
    // A negative value means that the free memory is unknown.
    const qint64 available = DataFileReader::availableMemory();
    if (available < 0)
        QSKIP("this system does not tell its free memory");
    const QString path = m_dir.filePath(QStringLiteral("huge.dat"));
    QFile huge(path);
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // Growing the file by resize() writes no data. A size equal to the free memory is enough to be
    // refused.
    if (!huge.resize(available))
        QSKIP("this file system holds no sparse file of that size");
    huge.close();

    SubjectMap subjects;
    const FileSetLoader::Outcome outcome = FileSetLoader(subjects).load(path);
    QVERIFY2(outcome.reason.startsWith(QStringLiteral("The file is ")), qPrintable(outcome.reason));
    // The size is written by the default locale, with its digit grouping, so the expected number
    // has to go through QLocale as well.
    QVERIFY2(outcome.reason.contains(QLocale().toString(available) + QStringLiteral(" bytes)")),
             qPrintable(outcome.reason));
    QVERIFY(outcome.reason.contains(QStringLiteral("more memory than is free")));
    QVERIFY(subjects.isEmpty());
}

// The files of /proc state a size of 0 and hold more: as a file that another
// program is still writing does, they end later than their size said.
void TestFileSetLoader::refusesFileThatGrowsWhileRead()
{
    const QString path = QStringLiteral("/proc/self/status");
    // The path must pass as a regular file, or it would be refused earlier for another reason.
    // Where there is no /proc, isFile() is false and the test is skipped.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() != 0)
        QSKIP("needs a file that ends later than its stated size");
    SubjectMap subjects;
    QCOMPARE(FileSetLoader(subjects).load(path).reason,
             QStringLiteral("The file changed its size while it was read (another program may "
                            "still be writing it), so it was not loaded."));
}

QTEST_GUILESS_MAIN(TestFileSetLoader)
#include "tst_filesetloader.moc"
