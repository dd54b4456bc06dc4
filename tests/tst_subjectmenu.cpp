/*
 * Drives the real coding window with simulated keys to test the Subject menu's shortcuts. Each
 * test opens its own Session, and all but the menu text test load the same three subjects through
 * prepare() and select the first. Keys go through press(), which needs an active window. Results
 * are then read from the selected row, the scored figure, the message boxes that were answered
 * and, for scoring, the saved file.
 */
#include "codingwindowtesting.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

using namespace CodingWindowTesting;

namespace {

// Subjects 1, 2 and 3, one story each; subject 3 is scored already.
const QList<QStringList> threeSubjects = {
    row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("one"), {QString()}),
    row(QStringLiteral("2"), QStringLiteral("story1"), QStringLiteral("two"), {QString()}),
    row(QStringLiteral("3"), QStringLiteral("story1"), QStringLiteral("three"),
        {QStringLiteral("true")}),
};
// Puts the scored column after the standard ones, so its cell in a row is the extra value handed
// to row().
const QStringList scoredHeader = header + QStringList{QStringLiteral("scored")};

// Flattens a menu into one string, such as "&Next subject\tCtrl+PgDown|&Previous
// subject\tCtrl+PgUp", so that a single comparison covers wording, shortcuts and order. Separators
// are left out. QKeySequence::toString() gives the portable form by default, so the expected keys
// don't depend on the locale.
QString actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts.append(action->text() + QLatin1Char('\t') + action->shortcut().toString());
    }
    return texts.join(QLatin1Char('|'));
}

} // namespace

class TestSubjectMenu : public QObject
{
    Q_OBJECT

private slots:
    void menusShowTheShortcuts();
    void stepThroughSubjects();
    void markScoredAndGoToTheNextUnscored();
    void focusTheSearch();

private:
    // Leaves subject 1 selected and returns the path, so that a test can read back what was saved.
    static QString prepare(Session &session)
    {
        const QString path =
            session.dataFile(QStringLiteral("a.iqdat"), threeSubjects, scoredHeader);
        session.drop({path});
        session.clickSubject(0);
        return path;
    }

    // To the focused widget of the window, active again after a box closed.
    static void press(Session &session, Qt::Key key,
                      Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        session.window().activateWindow();
        // A failed QVERIFY returns from press() only: the test is marked as failed, but its next
        // lines still run.
        QVERIFY(QTest::qWaitForWindowActive(&session.window()));
        // Without a focused widget the key goes to the window itself, where its shortcuts can
        // still catch it.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &session.window(), key, modifiers);
    }

    static QString figure(Session &session)
    {
        return session.widget<QLabel>("scoredFigure")->text();
    }
};

void TestSubjectMenu::menusShowTheShortcuts()
{
    Session session;
    QCOMPARE(actionTexts(session.widget<QMenu>("menuSubject")),
             QStringLiteral("&Next subject\tCtrl+PgDown|&Previous subject\tCtrl+PgUp|"
                            "Next &unscored subject\tCtrl+U|&Mark subject scored\tCtrl+Return|"
                            "&Search subjects\tCtrl+F"));
    // Only the end of the Tools menu is pinned, so entries ahead of Settings may change freely.
    QVERIFY(actionTexts(session.widget<QMenu>("menuTools"))
                .endsWith(QStringLiteral("&Settings…\tCtrl+,")));
    // No file is loaded yet, so there is nothing to count.
    QVERIFY(!session.widget<QLabel>("scoredFigure")->isVisible());
}

void TestSubjectMenu::stepThroughSubjects()
{
    Session session;
    prepare(session);
    QCOMPARE(figure(session), QStringLiteral("1 of 3 subjects scored"));

    BoxAnswerer answerer({Qt::Key_Escape, Qt::Key_Escape});
    session.responseEdit()->setFocus();
    press(session, Qt::Key_PageDown);
    QCOMPARE(session.dataView()->currentIndex().row(), 1);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("two"));
    press(session, Qt::Key_PageDown);
    // Row 2 is the last one: this press must neither wrap round to row 0 nor bring up a box.
    press(session, Qt::Key_PageDown);
    QCOMPARE(session.dataView()->currentIndex().row(), 2);
    press(session, Qt::Key_PageUp);
    QCOMPARE(session.dataView()->currentIndex().row(), 1);
    // Leaving the unscored subjects 1 and 2 asked each time; 3 is scored.
    QCOMPARE(answerer.texts.size(), 2);
    QCOMPARE(figure(session), QStringLiteral("1 of 3 subjects scored"));
}

void TestSubjectMenu::markScoredAndGoToTheNextUnscored()
{
    Session session;
    const QString path = prepare(session);
    session.responseEdit()->setFocus();
    press(session, Qt::Key_Return);
    QCOMPARE(figure(session), QStringLiteral("2 of 3 subjects scored"));
    QList<QStringList> expected = threeSubjects;
    // Cell 8 is the scored column, the first one after the eight standard cells 0 to 7. The save
    // also adds a note column, hence the longer header and extended().
    expected[0][8] = QStringLiteral("true");
    QCOMPARE(readFile(path),
             table(scoredHeader + QStringList{QStringLiteral("note")}, extended(expected)));

    // Subject 2 is next; from there subject 1 and 3 are scored, so none is left.
    BoxAnswerer answerer({Qt::Key_Escape, Qt::Key_Return});
    press(session, Qt::Key_U);
    QCOMPARE(session.dataView()->currentIndex().row(), 1);
    // Subject 1 is scored by now, so leaving it asks nothing.
    QVERIFY(answerer.texts.isEmpty());
    press(session, Qt::Key_U);
    QCOMPARE(session.dataView()->currentIndex().row(), 1);
    QCOMPARE(answerer.texts,
             QStringList{QStringLiteral("No other subject in the list is unscored.")});
    // The keypad's Enter is a different key code from Return and carries its own modifier, yet it
    // has to mark the subject just the same.
    press(session, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(figure(session), QStringLiteral("3 of 3 subjects scored"));
}

void TestSubjectMenu::focusTheSearch()
{
    Session session;
    prepare(session);
    // Focus starts in the response, so finding it in the search field proves that the shortcut
    // moved it.
    session.responseEdit()->setFocus();
    press(session, Qt::Key_F);
    QVERIFY(session.widget<QLineEdit>("searchEdit")->hasFocus());
}

QTEST_MAIN(TestSubjectMenu)
#include "tst_subjectmenu.moc"
