#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/settings/programtranslation.h"

#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestProgramTranslation : public QObject
{
    Q_OBJECT

private slots:
    void menuTitlesFollowTheChosenLanguage_data();
    void menuTitlesFollowTheChosenLanguage();
    void chosenLocale_data();
    void chosenLocale();
};

void TestProgramTranslation::menuTitlesFollowTheChosenLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("fileMenu");
    QTest::addColumn<QString>("helpMenu");
    QTest::addColumn<QString>("cancelButton");
    QTest::newRow("German") << "de"
                            << "&Datei"
                            << "&Hilfe"
                            << "Abbrechen";
    QTest::newRow("English") << "en"
                             << "&File"
                             << "&Help"
                             << "Cancel";
}

// The program's texts and Qt's own standard buttons alike.
void TestProgramTranslation::menuTitlesFollowTheChosenLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, fileMenu);
    QFETCH(QString, helpMenu);
    QFETCH(QString, cancelButton);
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    appSettings()->setValue(SettingsKeys::language, language);
    const ProgramTranslation translation(*qApp);
    MainWindow window;
    QCOMPARE(window.findChild<QMenu *>(QStringLiteral("menuFile"))->title(), fileMenu);
    QCOMPARE(window.findChild<QMenu *>(QStringLiteral("menuHelp"))->title(), helpMenu);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancelButton);
}

void TestProgramTranslation::chosenLocale_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("expected");
    QTest::newRow("English") << "en" << int(QLocale::English);
    QTest::newRow("German") << "de" << int(QLocale::German);
    QTest::newRow("system") << "system" << int(QLocale::system().language());
    QTest::newRow("unknown value") << "fr" << int(QLocale::system().language());
}

void TestProgramTranslation::chosenLocale()
{
    QFETCH(QString, language);
    QFETCH(int, expected);
    QCOMPARE(int(ProgramTranslation::chosenLocale(language).language()), expected);
}

QTEST_MAIN(TestProgramTranslation)
#include "tst_programtranslation.moc"
