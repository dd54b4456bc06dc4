/*
 * Checks a list of recently opened paths kept in a settings store, from adding and removing to a
 * round trip through the INI file. The tests share one file in a temporary folder, so each clears
 * the store first and does not depend on the order they run in. The list lives in the store and
 * not in the list object, so a new object on the same settings must show the same paths.
 */
#include "core/settings/settingskeys.h"
#include "gui/mainwindow/recentfiles.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestRecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void newestFirstWithoutDuplicates();
    void keepsTheLastTen();
    void pathsSurviveTheFile_data();
    void pathsSurviveTheFile();
    void removeAndClear();
    void nothingWrittenUntilAFileIsOpened();

private:
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("settings.ini")); }
    QTemporaryDir m_dir;
};

void TestRecentFiles::newestFirstWithoutDuplicates()
{
    QSettings store(settingsPath(), QSettings::IniFormat);
    store.clear();
    RecentFiles recent(store);
    recent.add({QStringLiteral("/d/a.dat"), QStringLiteral("/d/b.dat")});
    // The first call leaves a, b; this one puts c, a in front in the order given and drops the
    // older a, which gives c, a, b.
    recent.add({QStringLiteral("/d/c.dat"), QStringLiteral("/d/a.dat")});
    QCOMPARE(recent.paths(), (QStringList{QStringLiteral("/d/c.dat"), QStringLiteral("/d/a.dat"),
                                          QStringLiteral("/d/b.dat")}));
}

void TestRecentFiles::keepsTheLastTen()
{
    QSettings store(settingsPath(), QSettings::IniFormat);
    store.clear();
    RecentFiles recent(store);
    for (int i = 1; i <= 12; ++i)
        recent.add({QStringLiteral("/d/%1.dat").arg(i)});
    const QStringList paths = recent.paths();
    QCOMPARE(paths.size(), 10);
    QCOMPARE(paths.first(), QStringLiteral("/d/12.dat"));
    QCOMPARE(paths.last(), QStringLiteral("/d/3.dat"));
}

void TestRecentFiles::pathsSurviveTheFile_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("one") << QStringList{QStringLiteral("/d/a.dat")};
    // A bare comma separates list items in an INI value, so this single name must not come back as
    // two.
    QTest::newRow("comma in a single name") << QStringList{QStringLiteral("/d/a, b.dat")};
    QTest::newRow("commas, quotes, umlauts")
        << QStringList{QStringLiteral("/d/a,b.dat"), QStringLiteral("/d/\"x\" ü.dat"),
                       QStringLiteral("C:\\\\data\\\\c.dat")};
}

void TestRecentFiles::pathsSurviveTheFile()
{
    QFETCH(QStringList, paths);
    {
        // The store is destroyed at the end of the block, which saves it before the path is opened
        // again.
        QSettings store(settingsPath(), QSettings::IniFormat);
        store.clear();
        RecentFiles(store).add(paths);
    }
    QSettings reread(settingsPath(), QSettings::IniFormat);
    QCOMPARE(RecentFiles(reread).paths(), paths);
}

void TestRecentFiles::removeAndClear()
{
    QSettings store(settingsPath(), QSettings::IniFormat);
    store.clear();
    RecentFiles recent(store);
    recent.add({QStringLiteral("/d/a.dat"), QStringLiteral("/d/b.dat")});
    recent.remove(QStringLiteral("/d/a.dat"));
    QCOMPARE(recent.paths(), QStringList{QStringLiteral("/d/b.dat")});
    recent.clear();
    QVERIFY(recent.paths().isEmpty());
}

void TestRecentFiles::nothingWrittenUntilAFileIsOpened()
{
    QSettings store(settingsPath(), QSettings::IniFormat);
    store.clear();
    RecentFiles recent(store);
    // An empty add, the removal of an unknown path and clearing an empty list must leave the key
    // absent, not store an empty list.
    recent.add({});
    recent.remove(QStringLiteral("/d/a.dat"));
    recent.clear();
    QVERIFY(!store.contains(SettingsKeys::recentFiles));
}

QTEST_GUILESS_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
