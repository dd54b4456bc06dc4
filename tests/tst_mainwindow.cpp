/*
 * Checks the main window as a whole: how it looks and what it stores at the start, its shortcuts
 * and button names, how it follows a changed filter or search, and how it is taken down. Most
 * tests go through a Session, which brings window and settings along. Two build the store and the
 * window by hand, because they depend on when each is destroyed or on exactly what the file holds
 * afterwards. Widgets are found by object name, so renaming one in the form breaks the tests that
 * look for it.
 */
#include "codingwindowtesting.h"
#include "core/settings/settingskeys.h"
#include "gui/settings/settings.h"
#include "support/firststartfile.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>

#include <memory>

using namespace CodingWindowTesting;

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void startsEmptyAndNarrow();
    void startupStoresTheDialogSettings();
    void firstStartLeavesTheSettingsFileItAlwaysLeft();
    void pageKeysAreWindowShortcuts();
    void settingsGoBeforeTheWindow();
    void changedRowFilterFillsTheStoryListAnew();
    void iconOnlyButtonsAreNamed();
    void subjectsTitleCountsTheShownWhileSearching();
    void noSlotIsConnectedByName();
};

void TestMainWindow::startsEmptyAndNarrow()
{
    Session session;
    MainWindow &window = session.window();

    QCOMPARE(window.windowTitle(), QStringLiteral("Quillmar"));
    QCOMPARE(session.widget<QGroupBox>("groupBoxDataView")->title(),
             QStringLiteral("Subjects (0):"));
    QVERIFY(!session.widget<QLineEdit>("searchEdit")->isVisible());
    QVERIFY(!session.widget<QLabel>("searchEditLabel")->isVisible());
    QVERIFY(!session.widget<QTabWidget>("tabWidget")->isVisible());
    QVERIFY(!session.widget<QToolBar>("mainToolBar")->isVisible());
    QCOMPARE(session.widget<QTabWidget>("tabWidget")->currentWidget()->objectName(),
             QStringLiteral("tabCoding"));
    QVERIFY(!session.widget<QWidget>("tabCoding")->isEnabled());
    // As narrow as the layout allows: the subject group alone needs 240 pixels.
    QCOMPARE(window.width(), window.minimumSizeHint().width());
    QVERIFY(window.width() >= 240);
    QVERIFY(window.width() < 910);
}

void TestMainWindow::startupStoresTheDialogSettings()
{
    Session session;
    QCOMPARE(appSettings()->value(SettingsKeys::sortTrials).toBool(), true);
    QCOMPARE(appSettings()->value(SettingsKeys::rowFilterField).toString(),
             SettingsKeys::rowFilterField.defaultValue);
    QCOMPARE(appSettings()->value(SettingsKeys::rowFilterRegExp).toString(),
             SettingsKeys::rowFilterRegExp.defaultValue);
    QCOMPARE(appSettings()->value(SettingsKeys::codeSyntax).toString(),
             SettingsKeys::codeSyntax.defaultValue);
    // contains() is needed here, as a value alone could also be a default that was never stored.
    QVERIFY(appSettings()->contains(SettingsKeys::legalCodes(7)));
    // No story has been shown yet, so there is no last subject to keep.
    QVERIFY(!appSettings()->contains(SettingsKeys::lastSubject));
}

// The settings file of a first start, byte for byte as the program has always
// written it.
void TestMainWindow::firstStartLeavesTheSettingsFileItAlwaysLeft()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        // Both end with this block, the window before the store, and only then is the file read.
        AppSettings settings(path);
        MainWindow window;
        window.show();
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), FirstStartFile::bytes());
}

void TestMainWindow::pageKeysAreWindowShortcuts()
{
    Session session;
    QStringList keys;
    const QList<QShortcut *> shortcuts = session.window().findChildren<QShortcut *>();
    for (const QShortcut *shortcut : shortcuts) {
        // With this context a key works whichever widget of the window has the focus.
        QCOMPARE(shortcut->context(), Qt::WindowShortcut);
        keys.append(shortcut->key().toString());
    }
    // The order of the children does not matter, so both lists are sorted. They must then be
    // equal, so an extra or a doubled shortcut fails as much as a missing one.
    keys.sort();
    // The codes panel's Alt+1 ... Alt+9 and the subject list's Esc, which
    // cancels a load, besides the page keys.
    QStringList expected = {QStringLiteral("PgDown"), QStringLiteral("PgUp"),
                            QStringLiteral("Esc")};
    for (int number = 1; number <= 9; ++number)
        expected.append(QStringLiteral("Alt+%1").arg(number));
    expected.sort();
    QCOMPARE(keys, expected);
}

// The program destroys the settings store first, then the window with every
// loaded subject; nothing in that teardown may reach for the store.
void TestMainWindow::settingsGoBeforeTheWindow()
{
    QTemporaryDir dir;
    const QString path = SubjectListTesting::writeFile(
        dir.filePath(QStringLiteral("a.dat")),
        table(header, {row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("x"))}));
    // Held by pointers so that the test can choose the order of destruction; plain locals would
    // take the window down first.
    auto settings = std::make_unique<AppSettings>(dir.filePath(QStringLiteral("settings.ini")));
    auto window = std::make_unique<MainWindow>();
    window->show();
    auto *view = window->findChild<DataView *>(QStringLiteral("dataView"));
    QMimeData data;
    data.setUrls(SubjectListTesting::fileUrls({path}));
    SubjectListTesting::drop(view->viewport(), &data);
    // Selecting the subject fills the story list and shows its story, which also writes the last
    // subject to the store.
    view->setCurrentIndex(view->model()->index(0, 0));
    QCOMPARE(window->findChild<QListWidget *>(QStringLiteral("listWidget"))->count(), 1);

    settings.reset();
    window.reset();
    // Showing the story gave the file its note column; the teardown wrote nothing more.
    QCOMPARE(readFile(path),
             table(withNote, extended({row(QStringLiteral("1"), QStringLiteral("story1"),
                                           QStringLiteral("x"))})));
    // Not used by name, but it has to exist: with the first store gone, the key below is read from
    // this one.
    const AppSettings reopened(dir.filePath(QStringLiteral("settings.ini")));
    QCOMPARE(SettingsKeys::lastSubject.value(), path);
}

void TestMainWindow::changedRowFilterFillsTheStoryListAnew()
{
    Session session;
    // Out of order on purpose, and with one label the first filter leaves out: the list shows
    // story1 and story2, sorted, without tale1.
    session.drop({session.dataFile(
        QStringLiteral("a.dat"),
        {row(QStringLiteral("1"), QStringLiteral("story2"), QStringLiteral("second")),
         row(QStringLiteral("1"), QStringLiteral("tale1"), QStringLiteral("told")),
         row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("first"))})});
    session.clickSubject(0);
    QCOMPARE(session.storyLabels(),
             (QStringList{QStringLiteral("story1"), QStringLiteral("story2")}));

    // Set up before the click, as the modal dialog keeps mouseClick() from returning until it is
    // closed. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<Settings *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *regExp = dialog->findChild<QLineEdit *>(QStringLiteral("filterRegExp"));
        regExp->selectAll();
        // Matches "tale" or "2" anywhere in a label, so tale1 and story2 pass and story1 drops
        // out.
        QTest::keyClicks(regExp, QStringLiteral("tale|2"));
        dialog->accept();
    });
    QTest::mouseClick(session.widget<QPushButton>("settingsButton"), Qt::LeftButton);

    QCOMPARE(session.storyLabels(),
             (QStringList{QStringLiteral("story2"), QStringLiteral("tale1")}));
    // The rows must lead to the new stories: row 1 was story2 before the change and is tale1 now,
    // so a list with its old assignment would show "second".
    session.clickStory(1);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("told"));
    session.clickStory(0);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("second"));
}

// Screen readers and hovering name every button that shows only a picture.
void TestMainWindow::iconOnlyButtonsAreNamed()
{
    Session session;
    const QList<QAbstractButton *> buttons = session.window().findChildren<QAbstractButton *>();
    // Counted so that the test cannot pass by skipping every button.
    int iconOnly = 0;
    for (const QAbstractButton *button : buttons) {
        const QString text = button->text();
        // Qt's own buttons (the menu bar's overflow arrow) name themselves.
        if (button->objectName().startsWith(QLatin1String("qt_")) || button->icon().isNull() ||
            !(text.isEmpty() || text == QLatin1String("...")))
            continue;
        ++iconOnly;
        QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
        QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
    }
    // A new button with only a picture has to be added to this number.
    QCOMPARE(iconOnly, 5);
}

void TestMainWindow::subjectsTitleCountsTheShownWhileSearching()
{
    Session session;
    // Makes sure that the story1 rows below are not filtered out, whatever filter was set.
    SubjectListTesting::useDefaultRowFilter();
    QStringList paths;
    for (const QString &name :
         {QStringLiteral("a.dat"), QStringLiteral("b.dat"), QStringLiteral("c.dat")})
        paths.append(session.dataFile(name, {row(name.left(1), QStringLiteral("story1"),
                                                 QStringLiteral("text of ") + name)}));
    session.drop(paths);
    auto *title = session.widget<QGroupBox>("groupBoxDataView");
    auto *search = session.widget<QLineEdit>("searchEdit");
    QCOMPARE(title->title(), QStringLiteral("Subjects (3):"));

    // Found only in "text of b.dat", so one of the three subjects stays shown.
    QTest::keyClicks(search, QStringLiteral("b.d"));
    QCOMPARE(title->title(), QStringLiteral("Subjects (1 of 3):"));
    // With the search emptied the title must go back to the plain count.
    search->selectAll();
    QTest::keyClick(search, Qt::Key_Backspace);
    QCOMPARE(title->title(), QStringLiteral("Subjects (3):"));
}

// The form connects every slot named after a child and its signal; the
// window wires its children explicitly, so no such slot may exist.
void TestMainWindow::noSlotIsConnectedByName()
{
    const QMetaObject &meta = MainWindow::staticMetaObject;
    // Starts behind the methods inherited from the base classes, so only the window's own are
    // checked.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        QVERIFY2(!meta.method(i).name().startsWith("on_"), meta.method(i).methodSignature());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
