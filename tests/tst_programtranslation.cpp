/*
 * Checks that the language in the settings decides the texts of the window and of Qt's own
 * buttons, at the start and while the window is open. The first tests cover the start, where
 * ProgramTranslation is created from the stored language before the window, and the locale that
 * each stored value leads to. The last one chooses a language in the settings dialog; the window
 * answers with its languageChosen signal, which the test passes on to ProgramTranslation, and the
 * texts already on screen have to follow in both directions.
 */
#include "codingwindowtesting.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/settings/programtranslation.h"
#include "gui/settings/settings.h"
#include "gui/subjects/datamodel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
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
    void languageChangesAtOnce();

private:
    // Takes the entry as the combo box shows it, not the stored value, and returns once the dialog
    // is closed again.
    static void chooseLanguageInSettings(MainWindow &window, const QString &entry);
};

void TestProgramTranslation::menuTitlesFollowTheChosenLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("fileMenu");
    QTest::addColumn<QString>("helpMenu");
    QTest::addColumn<QString>("cancelButton");
    // The & in a title marks its access key and belongs to the text compared, so a translation
    // that loses or moves it fails here.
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
    // The order matters: the language is stored first, then the translation reads it, and only
    // then is the window built, so that its texts are translated from the beginning.
    appSettings()->setValue(SettingsKeys::language, language);
    const ProgramTranslation translation(*qApp);
    MainWindow window;
    QCOMPARE(window.findChild<QMenu *>(QStringLiteral("menuFile"))->title(), fileMenu);
    QCOMPARE(window.findChild<QMenu *>(QStringLiteral("menuHelp"))->title(), helpMenu);
    // This text comes from Qt's own translation and not from the program's, so it stays English if
    // only the program's is loaded.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancelButton);
}

void TestProgramTranslation::chosenLocale_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("expected");
    QTest::newRow("English") << "en" << int(QLocale::English);
    QTest::newRow("German") << "de" << int(QLocale::German);
    // The expected value is asked from the system, so the test holds on a machine of any language.
    QTest::newRow("system") << "system" << int(QLocale::system().language());
    // A value that is neither of the two languages is treated like "system"; it does not fall back
    // to English.
    QTest::newRow("unknown value") << "fr" << int(QLocale::system().language());
}

void TestProgramTranslation::chosenLocale()
{
    QFETCH(QString, language);
    QFETCH(int, expected);
    QCOMPARE(int(ProgramTranslation::chosenLocale(language).language()), expected);
}

// Settings › General › Language, chosen in the dialog the Tools menu opens.
void TestProgramTranslation::chooseLanguageInSettings(MainWindow &window, const QString &entry)
{
    // Queued before the action is triggered, because the modal dialog holds up trigger() until it
    // is closed. The entry is captured by value, so the lambda does not depend on the caller's
    // string.
    QTimer::singleShot(0, [entry] {
        auto *dialog = qobject_cast<Settings *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *language = dialog->findChild<QComboBox *>(QStringLiteral("languageCombo"));
        // The entries are looked up by their text, and "English" is also searched for while the
        // program is in German: the names of the languages have to stay the same in each language.
        language->setCurrentIndex(language->findText(entry));
        // Accepting the dialog applies the choice and ends its event loop, which lets trigger()
        // return.
        dialog->accept();
    });
    window.findChild<QAction *>(QStringLiteral("actionSettings"))->trigger();
}

// The open window and its dialogs show their texts in the chosen language
// right away, without a new start, and go back as readily.
void TestProgramTranslation::languageChangesAtOnce()
{
    using namespace CodingWindowTesting;
    // Starts in a fixed language, so that the later change to German is a change on a German
    // system too.
    Session session({{SettingsKeys::language.key, QStringLiteral("en")}});
    ProgramTranslation translation(*qApp);
    // Window and translation do not know each other here; without this connection the choice would
    // be stored but the texts on screen would stay.
    connect(&session.window(), &MainWindow::languageChosen, this,
            [&translation](const QString &language) { translation.use(language); });
    {
        BoxAnswerer boxes;
        // One subject, and no legal codes in the settings: this gives the count of 1 and the note
        // about missing codes, whose translations are compared below.
        session.drop({session.dataFile(
            QStringLiteral("a.dat"),
            {row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("A story."))})});
    }
    // The guide is opened before the language changes and stays open, so that a window other than
    // the main one has to follow as well.
    session.window().findChild<QAction *>(QStringLiteral("actionUserGuide"))->trigger();
    auto *guide = session.window().findChild<QDialog *>(QStringLiteral("UserGuideDialog"));
    QVERIFY(guide);

    // These lambdas fetch the text at each call, as the checks run once for each language; a
    // string kept from before would show the old one.
    const auto fileMenu = [&session] {
        return session.widget<QMenu>("menuFile")->title();
    };
    const auto subjectsTitle = [&session] {
        return session.widget<QGroupBox>("groupBoxDataView")->title();
    };
    const auto shown = [&session](const char *objectName) {
        return session.widget<QLabel>(objectName)->text();
    };
    // This title is put together by the model and belongs to no widget, so it needs a check of its
    // own.
    const auto subjectTitle = [&session] {
        return session.dataView()->model()->index(0, 0).data(DataModel::SubjectTitleRole);
    };
    const auto recentMenu = [&session] {
        return session.widget<QMenu>("menuOpenRecent");
    };

    chooseLanguageInSettings(session.window(), QStringLiteral("Deutsch"));
    // The first comparison waits for the change to arrive, and the plain ones after it rely on
    // that. For a new check, keep it behind this line.
    QTRY_COMPARE(fileMenu(), QStringLiteral("&Datei"));
    QCOMPARE(session.widget<QAction>("actionQuit")->text(), QStringLiteral("&Beenden"));
    QCOMPARE(session.widget<QMenu>("menuEdit")->title(), QStringLiteral("&Bearbeiten"));
    QCOMPARE(session.widget<QAction>("actionUndo")->text(), QStringLiteral("&Rückgängig"));
    QCOMPARE(subjectsTitle(), QStringLiteral("Versuchspersonen (1):"));
    // The texts with numbers have to be filled in again and not just translated: the counts 0 and
    // 1 must survive the change.
    QCOMPARE(shown("scoredFigure"), QStringLiteral("0 von 1 Versuchspersonen kodiert"));
    QCOMPARE(shown("codesPanelNote"),
             QStringLiteral("Noch keine Codes: legen Sie sie in Einstellungen › Codes an."));
    QCOMPARE(subjectTitle(), QStringLiteral("Versuchsperson: 1"));
    QCOMPARE(recentMenu()->title(), QStringLiteral("&Zuletzt geöffnet"));
    // The last entry of the menu is the one that clears the list; it is found by its place, not by
    // a name.
    QCOMPARE(recentMenu()->actions().constLast()->text(), QStringLiteral("Liste &leeren"));
    QCOMPARE(guide->windowTitle(), QStringLiteral("Quillmar-Benutzerhandbuch"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    // The dialog was given the entry "Deutsch", but the short value "de" is what has to be stored,
    // the same form that the first test writes.
    QCOMPARE(appSettings()->value(SettingsKeys::language).toString(), QStringLiteral("de"));

    // The way back starts from German texts, so it fails where a text was translated from what was
    // on screen and not from its source.
    chooseLanguageInSettings(session.window(), QStringLiteral("English"));
    QTRY_COMPARE(fileMenu(), QStringLiteral("&File"));
    QCOMPARE(session.widget<QAction>("actionQuit")->text(), QStringLiteral("&Quit"));
    QCOMPARE(session.widget<QAction>("actionUndo")->text(), QStringLiteral("&Undo"));
    QCOMPARE(subjectsTitle(), QStringLiteral("Subjects (1):"));
    QCOMPARE(shown("scoredFigure"), QStringLiteral("0 of 1 subjects scored"));
    QCOMPARE(shown("codesPanelNote"),
             QStringLiteral("No legal codes yet: add them in Settings › Codes."));
    QCOMPARE(subjectTitle(), QStringLiteral("Subject: 1"));
    QCOMPARE(recentMenu()->title(), QStringLiteral("Open &Recent"));
    QCOMPARE(guide->windowTitle(), QStringLiteral("Quillmar user guide"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

QTEST_MAIN(TestProgramTranslation)
#include "tst_programtranslation.moc"
