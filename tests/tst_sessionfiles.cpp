/*
 * Checks how SessionFiles records the open files in a settings store and later sorts them into
 * files to reopen and problems to report. Each test stores a list of paths, may alter the files on
 * disk, and then asks check() for its verdict. Both results follow the order in which the paths
 * were stored.
 */
#include "fixturefiles.h"
#include "gui/mainwindow/sessionfiles.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestSessionFiles : public QObject
{
    Q_OBJECT

private slots:
    void unchangedFilesAreReopenedInOrder();
    void missingAndChangedFilesAreNamed();
    void nothingWrittenWithoutFiles();
    void anEmptySessionReplacesTheLast();

private:
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("settings.ini")); }
    QString file(const QString &name, const QByteArray &content = "x")
    {
        return FixtureFiles::writeFile(m_dir.filePath(name), content);
    }
    // One directory serves all the tests, so settings.ini and the data files outlast a test. That
    // is why each test clears the store before using it.
    QTemporaryDir m_dir;
};

void TestSessionFiles::unchangedFilesAreReopenedInOrder()
{
    // Stored with b before a, so a result sorted by name would fail.
    const QStringList paths = {file(QStringLiteral("b.dat")), file(QStringLiteral("a.dat"))};
    {
        // The block ends the life of this QSettings, which writes its values to the file before
        // the second one reads them.
        QSettings store(settingsPath(), QSettings::IniFormat);
        store.clear();
        SessionFiles(store).store(paths);
    }
    QSettings reread(settingsPath(), QSettings::IniFormat);
    const SessionFiles::Check check = SessionFiles(reread).check();
    QCOMPARE(check.reopen, paths);
    QVERIFY(check.problems.isEmpty());
}

void TestSessionFiles::missingAndChangedFilesAreNamed()
{
    const QString kept = file(QStringLiteral("kept.dat"));
    const QString removed = file(QStringLiteral("removed.dat"));
    const QString grown = file(QStringLiteral("grown.dat"));
    const QString touched = file(QStringLiteral("touched.dat"));
    QSettings store(settingsPath(), QSettings::IniFormat);
    store.clear();
    SessionFiles(store).store({kept, removed, grown, touched});

    QVERIFY(QFile::remove(removed));
    // Grows the file from one byte to two, so its size no longer fits the record.
    file(QStringLiteral("grown.dat"), "xy");
    // Same size, another modification time.
    QFile touchedFile(touched);
    QVERIFY(touchedFile.open(QIODevice::ReadWrite));
    // The file has to be open for its time to be set. An hour back is far enough to differ however
    // coarsely the file system keeps times.
    QVERIFY(touchedFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                    QFileDevice::FileModificationTime));
    touchedFile.close();

    const SessionFiles::Check check = SessionFiles(store).check();
    QCOMPARE(check.reopen, QStringList{kept});
    // The problems come in stored order, which the indexes below rely on: removed, grown, touched.
    QCOMPARE(check.problems.size(), 3);
    QVERIFY(check.problems.at(0).startsWith(removed));
    QVERIFY(check.problems.at(0).endsWith(QStringLiteral("no longer exists")));
    QVERIFY(check.problems.at(1).startsWith(grown));
    QVERIFY(check.problems.at(1).endsWith(QStringLiteral("changed since the last session")));
    QVERIFY(check.problems.at(2).startsWith(touched));
}

void TestSessionFiles::nothingWrittenWithoutFiles()
{
    QSettings store(settingsPath(), QSettings::IniFormat);
    store.clear();
    // With no earlier session in the store, an empty list leaves no key behind at all.
    SessionFiles(store).store({});
    QVERIFY(store.allKeys().isEmpty());
    QVERIFY(SessionFiles(store).check().reopen.isEmpty());
}

void TestSessionFiles::anEmptySessionReplacesTheLast()
{
    QSettings store(settingsPath(), QSettings::IniFormat);
    store.clear();
    SessionFiles(store).store({file(QStringLiteral("a.dat")), file(QStringLiteral("b.dat"))});
    // Here the empty list must not simply be skipped: a.dat and b.dat still exist unchanged, so a
    // leftover record would reopen them.
    SessionFiles(store).store({});
    const SessionFiles::Check check = SessionFiles(store).check();
    QVERIFY(check.reopen.isEmpty());
    QVERIFY(check.problems.isEmpty());
}

QTEST_GUILESS_MAIN(TestSessionFiles)
#include "tst_sessionfiles.moc"
