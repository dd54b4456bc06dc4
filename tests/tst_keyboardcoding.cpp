/*
 * Drives the coding window with key presses and checks where the caret, the typed text and the
 * accelerators end up. Apart from the menu test, the tests open a Session, drop a file built by
 * subjects() and click the first subject, so that a story is shown before the first key goes out.
 * press() sends each key to the widget that has the focus, as a keyboard would, and therefore
 * needs the window to be active. The menu test builds a MainWindow per language and compares the
 * letters that accelerator() takes from its texts.
 */
#include "codingwindowtesting.h"
#include "core/settings/settingskeys.h"
#include "gui/settings/programtranslation.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

using namespace CodingWindowTesting;

namespace {

// One column more than header, so every row written under it carries one extra value, empty where
// nothing is scored.
const QStringList scoredHeader = header + QStringList{QStringLiteral("scored")};

// Subjects 1, 2 and 3; subject 1 has two stories.
QList<QStringList> subjects(const QString &scoredOfFirst)
{
    // Only the first row takes the argument. With "true" there, leaving subject 1 brings up no
    // question, although its second story stays empty; with an empty value it brings up one.
    return {
        row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("one"), {scoredOfFirst}),
        row(QStringLiteral("1"), QStringLiteral("story2"), QStringLiteral("uno"), {QString()}),
        row(QStringLiteral("2"), QStringLiteral("story1"), QStringLiteral("two"), {QString()}),
        row(QStringLiteral("3"), QStringLiteral("story1"), QStringLiteral("three"), {QString()}),
    };
}

// Counts how often a widget is disabled or enabled.
class EnabledChanges : public QObject
{
public:
    // The filter object takes no ownership and can live on the stack, as Qt drops a destroyed
    // filter from the widget by itself.
    explicit EnabledChanges(QWidget *watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Sent for each change of the state, so switching the widget off and on again counts 2,
        // even if it ends up as it was.
        if (event->type() == QEvent::EnabledChange)
            ++count;
        // Hands the event on, so that the widget behaves as it would unwatched.
        return QObject::eventFilter(watched, event);
    }
};

// The letter after the single "&" of a text, in lower case; empty without one.
QString accelerator(const QString &text)
{
    QString plain = text;
    // A doubled "&" shows a plain ampersand and is no accelerator. It is removed first: "Save &&
    // &Quit" still gives "q".
    plain.replace(QStringLiteral("&&"), QString());
    const qsizetype at = plain.indexOf(QLatin1Char('&'));
    // Gives nothing without an "&", for one at the very end with no letter after it, and for a
    // second one, which would leave the key unclear.
    if (at < 0 || at + 1 >= plain.size() || plain.indexOf(QLatin1Char('&'), at + 1) >= 0)
        return QString();
    return plain.at(at + 1).toLower();
}

// Every entry of the menu and of its submenus has an accelerator of its own.
void checkAccelerators(QMenu *menu)
{
    // Lets a menu that fills itself on opening do so, as it is never really shown here.
    emit menu->aboutToShow();
    // A fresh list for each call, so a submenu may use the letters of its parent menu again.
    QStringList keys;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString key = accelerator(action->text());
        // A failed check returns from this call alone. The test counts as failed, but the caller
        // goes on with its next entry.
        QVERIFY2(!key.isEmpty(), qPrintable(action->text()));
        QVERIFY2(!keys.contains(key), qPrintable(menu->title() + QLatin1String(": ") + key));
        keys.append(key);
        if (action->menu())
            checkAccelerators(action->menu());
    }
}

} // namespace

class TestKeyboardCoding : public QObject
{
    Q_OBJECT

private slots:
    void caretStaysInTheResponse_data();
    void caretStaysInTheResponse();
    void caretStaysWhereTheScorerPutIt();
    void everyMenuHasAccelerators_data();
    void everyMenuHasAccelerators();
    void keysTakeTheCaretToResponseAndNote();

private:
    // Not a slot, so Qt Test does not run it as a test. It returns nothing because QVERIFY leaves
    // the function with a bare return.
    static void press(Session &session, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // Without an active window there is no focus widget, and the key would go to the window
        // instead of the field under test.
        session.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&session.window()));
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &session.window(), key, modifiers);
    }
};

void TestKeyboardCoding::caretStaysInTheResponse_data()
{
    QTest::addColumn<QString>("scoredOfFirst");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("response");
    QTest::addColumn<int>("questions");

    const int ctrl = int(Qt::ControlModifier);
    const int none = int(Qt::NoModifier);
    const QString scored = QStringLiteral("true");
    // The last column counts the question boxes that come up: one when the first story is
    // unscored, none when it is scored.
    QTest::newRow("next subject, asked")
        << QString() << int(Qt::Key_PageDown) << ctrl << 1 << QStringLiteral("two") << 1;
    QTest::newRow("next subject, scored")
        << scored << int(Qt::Key_PageDown) << ctrl << 1 << QStringLiteral("two") << 0;
    QTest::newRow("next story") << scored << int(Qt::Key_PageDown) << none << 1
                                << QStringLiteral("uno") << 0;
    // The first press shows "uno", the second runs past the end of subject 1 and shows "two", with
    // one question over both presses.
    QTest::newRow("past the last story, asked")
        << QString() << int(Qt::Key_PageDown) << none << 2 << QStringLiteral("two") << 1;
    QTest::newRow("past the last story, scored")
        << scored << int(Qt::Key_PageDown) << none << 2 << QStringLiteral("two") << 0;
    QTest::newRow("next unscored, asked")
        << QString() << int(Qt::Key_U) << ctrl << 1 << QStringLiteral("two") << 1;
    QTest::newRow("next unscored, scored")
        << scored << int(Qt::Key_U) << ctrl << 1 << QStringLiteral("two") << 0;
}

// The scorer steps on with the keys and types on: the caret stays in the
// response, and what is typed goes into the story now shown.
void TestKeyboardCoding::caretStaysInTheResponse()
{
    QFETCH(QString, scoredOfFirst);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, presses);
    QFETCH(QString, response);
    QFETCH(int, questions);

    Session session({{SettingsKeys::sortTrials.key, true}});
    const QString path =
        session.dataFile(QStringLiteral("a.dat"), subjects(scoredOfFirst), scoredHeader);
    session.drop({path});
    session.clickSubject(0);
    session.responseEdit()->setFocus();
    QVERIFY(session.responseEdit()->hasFocus());
    // Watches from here on, so that only changes caused by the keys are counted, not those of
    // loading and selecting.
    EnabledChanges changes(session.widget<QWidget>("tabCoding"));

    // Has to be there before the keys: a modal question runs its own event loop inside the key
    // press and would wait for an answer. Escape is the answer here, and the next story is shown
    // all the same.
    BoxAnswerer answerer({Qt::Key_Escape});
    for (int press = 0; press < presses; ++press)
        TestKeyboardCoding::press(session, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(session.responseEdit()->toPlainText(), response);
    QCOMPARE(answerer.texts.size(), questions);
    session.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&session.window()));
    // The focus may return a little after the window is active again, so this waits for it.
    QTRY_COMPARE(QApplication::focusWidget(), session.responseEdit());
    // Disabling a widget takes the focus from its children, so the tab must not be switched off
    // even for a moment while the story changes.
    QCOMPARE(changes.count, 0);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" =x"));
    QTest::keyClick(session.noteEdit(), Qt::Key_Tab);
    // Completes the pending saves, so that the file can be read right away.
    session.dataView()->dataModel()->finishSaves();
    // The tabs on both sides make sure that the text fills a whole column: "two" has to be stored
    // as "two =x", with nothing before or after it.
    QVERIFY(QString::fromUtf8(readFile(path))
                .contains(QLatin1Char('\t') + response + QStringLiteral(" =x\t")));
}

// A caret the scorer put into the search field or the note stays there.
void TestKeyboardCoding::caretStaysWhereTheScorerPutIt()
{
    Session session({{SettingsKeys::sortTrials.key, true}});
    session.drop({session.dataFile(QStringLiteral("a.dat"), subjects(QStringLiteral("true")),
                                   scoredHeader)});
    session.clickSubject(0);
    session.noteEdit()->setFocus();
    // The first story is scored, so no question comes up in this test and no answerer is needed.
    press(session, Qt::Key_PageDown, Qt::NoModifier);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("uno"));
    QCOMPARE(QApplication::focusWidget(), session.noteEdit());

    // Moves the caret to the search field, from where the next key has to change the subject
    // without pulling the caret away.
    press(session, Qt::Key_F, Qt::ControlModifier);
    press(session, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("two"));
    QCOMPARE(QApplication::focusWidget(), session.widget<QWidget>("searchEdit"));
}

void TestKeyboardCoding::everyMenuHasAccelerators_data()
{
    QTest::addColumn<QString>("language");
    // The key of the response first, then that of the note; the test relies on this order.
    QTest::addColumn<QStringList>("editorKeys");
    QTest::newRow("English") << QStringLiteral("en")
                             << QStringList{QStringLiteral("r"), QStringLiteral("n")};
    QTest::newRow("German") << QStringLiteral("de")
                            << QStringList{QStringLiteral("a"), QStringLiteral("n")};
}

// Alt and a letter opens every menu; within a menu every entry has a letter
// of its own, and the keys of the response and the note open no menu.
void TestKeyboardCoding::everyMenuHasAccelerators()
{
    QFETCH(QString, language);
    QFETCH(QStringList, editorKeys);
    QTemporaryDir dir;
    // The order matters: the store must exist before the language is written, the language must be
    // set before the translation is made, and the translation must be in place before the window
    // builds its texts.
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    appSettings()->setValue(SettingsKeys::language, language);
    const ProgramTranslation translation(*qApp);
    MainWindow window;
    QStringList barKeys;
    for (QAction *title : window.menuBar()->actions()) {
        const QString key = accelerator(title->text());
        QVERIFY2(!key.isEmpty(), qPrintable(title->text()));
        QVERIFY2(!barKeys.contains(key), qPrintable(key));
        barKeys.append(key);
        checkAccelerators(title->menu());
    }
    // label_4 belongs to the response and label to the note.
    QCOMPARE(accelerator(window.findChild<QLabel *>(QStringLiteral("label_4"))->text()),
             editorKeys.at(0));
    QCOMPARE(accelerator(window.findChild<QLabel *>(QStringLiteral("label"))->text()),
             editorKeys.at(1));
    // A letter used by both a label and a menu title would make Alt and that letter ambiguous.
    for (const QString &key : editorKeys)
        QVERIFY2(!barKeys.contains(key), qPrintable(key));
}

// Alt+R and Alt+N, wherever the caret is.
void TestKeyboardCoding::keysTakeTheCaretToResponseAndNote()
{
    Session session({{SettingsKeys::sortTrials.key, true}});
    session.drop({session.dataFile(QStringLiteral("a.dat"), subjects(QStringLiteral("true")),
                                   scoredHeader)});
    session.clickSubject(0);
    // Starts in the search field, so that both keys have to bring the caret in from another
    // widget.
    press(session, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), session.widget<QWidget>("searchEdit"));
    press(session, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), session.noteEdit());
    press(session, Qt::Key_R, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), session.responseEdit());
    // The keys move the caret only: no text, no change of the file.
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("one"));
    // An Alt+N that went through as typing would have left an "n" here.
    QCOMPARE(session.noteEdit()->toPlainText(), QString());
}

QTEST_MAIN(TestKeyboardCoding)
#include "tst_keyboardcoding.moc"
