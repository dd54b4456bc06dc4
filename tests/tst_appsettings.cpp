#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestAppSettings : public QObject
{
    Q_OBJECT

private slots:
    void generalGroupSurvivesReopening();
    void storeIsReachableWhileAlive();
    void fileBesideTheProgramWinsOverTheUserFolder();
};

void TestAppSettings::generalGroupSurvivesReopening()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        AppSettings settings(path);
        appSettings()->setValue(SettingsKeys::sortTrials, false);
        appSettings()->setValue(SettingsKeys::rowFilterRegExp, QStringLiteral("tale"));
    }
    for (int reopening = 0; reopening < 3; ++reopening) {
        AppSettings settings(path);
        QCOMPARE(appSettings()->value(SettingsKeys::sortTrials, true).toBool(), false);
        QCOMPARE(appSettings()->value(SettingsKeys::rowFilterRegExp).toString(),
                 QStringLiteral("tale"));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QCOMPARE(content.count("[%General]"), 1);
    QVERIFY(content.contains("sortTrials=false"));
}

void TestAppSettings::storeIsReachableWhileAlive()
{
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    QCOMPARE(appSettings(), settings.store());
    QCOMPARE(appSettings()->format(), QSettings::IniFormat);
}

void TestAppSettings::fileBesideTheProgramWinsOverTheUserFolder()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString besideProgram =
        QCoreApplication::applicationDirPath() + QStringLiteral("/settings.ini");
    QVERIFY(!QFileInfo::exists(besideProgram));
#ifndef Q_OS_WIN
    QCOMPARE(AppSettings::defaultFilePath(),
             QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                 QStringLiteral("/settings.ini"));
#endif
    QFile file(besideProgram);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString chosen = AppSettings::defaultFilePath();
    file.remove();
    QCOMPARE(chosen, besideProgram);
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
