#include "core/data/datparser.h"
#include "core/data/filesetloader.h"
#include "datafiletesting.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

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

private:
    QString dataFile(const QString &name, const QByteArray &subject);

    QTemporaryDir m_dir;
    DefaultFilterSettings m_settings;
};

QString TestFileSetLoader::dataFile(const QString &name, const QByteArray &subject)
{
    return writeFile(m_dir.filePath(name), header + "\n" + line(subject, "story1", "text"));
}

void TestFileSetLoader::givesEachFileItsOutcome()
{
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
    QCOMPARE(loaded.subjectKeys, QStringList{QStringLiteral("1a.dat")});

    QCOMPARE(loader.load(a).reason, QStringLiteral("This file is already loaded."));
    QCOMPARE(loader.load(copy).reason, DatParser::keysTakenReason());
    QCOMPARE(loader.load(headerOnly).reason,
             QStringLiteral("Not enough data in file (only a header?)"));
    const FileSetLoader::Outcome gone = loader.load(missing);
    QCOMPARE(gone.reason, QStringLiteral("No such file."));
    QVERIFY(!gone.writable);
    QVERIFY(gone.subjectKeys.isEmpty());
    QCOMPARE(loader.load(m_dir.filePath(QStringLiteral("other"))).reason,
             QStringLiteral("This is a folder, not a data file."));

    QCOMPARE(subjects.keys(), QStringList{QStringLiteral("1a.dat")});
    QCOMPARE(subjects.first().filePath, a);
}

void TestFileSetLoader::countsSubjectsLoadedBefore()
{
    const QString a = dataFile(QStringLiteral("before/a.dat"), "7");
    SubjectMap subjects;
    QVERIFY(load(a, subjects));

    FileSetLoader loader(subjects);
    QCOMPARE(loader.load(a).reason, QStringLiteral("This file is already loaded."));
    QCOMPARE(loader.load(dataFile(QStringLiteral("after/a.dat"), "7")).reason,
             DatParser::keysTakenReason());
    QVERIFY(loader.load(dataFile(QStringLiteral("after/b.dat"), "7")).isLoaded());
    QCOMPARE(subjects.keys(), QStringList({QStringLiteral("7a.dat"), QStringLiteral("7b.dat")}));
}

void TestFileSetLoader::checkCountsEarlierFilesWithoutLoading()
{
    const QString first = dataFile(QStringLiteral("x/s.dat"), "2");
    const QString second = dataFile(QStringLiteral("y/s.dat"), "2");
    SubjectMap subjects;
    FileSetLoader checker(subjects);

    const FileSetLoader::Outcome checked = checker.check(DatParser(first));
    QVERIFY(checked.isLoaded());
    QCOMPARE(checked.subjectKeys, QStringList{QStringLiteral("2s.dat")});
    QCOMPARE(checker.check(DatParser(second)).reason, DatParser::keysTakenReason());
    QCOMPARE(checker.check(DatParser(first)).reason,
             QStringLiteral("This file is already loaded."));
    QVERIFY(subjects.isEmpty());
}

void TestFileSetLoader::notWritableFileIsLoaded()
{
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
    const FileSetLoader::Outcome outcome =
        FileSetLoader::notLocal(QUrl(QStringLiteral("https://example.org/a.dat")));
    QVERIFY(!outcome.isLoaded());
    QVERIFY(!outcome.isLocalFile);
    QCOMPARE(outcome.shownName(), QStringLiteral("https://example.org/a.dat"));
}

QTEST_GUILESS_MAIN(TestFileSetLoader)
#include "tst_filesetloader.moc"
