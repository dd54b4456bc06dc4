/*
 * Drives the coding window through its stories and notes by keys and buttons, and checks where it
 * arrives and what it asks on the way. A test makes a Session of its own, loads the fixture rows
 * as data files and clicks its way to a starting story. A BoxAnswerer has to exist before the step
 * that opens a box, because the box is asked and answered while that key press or click is still
 * running. It gathers the texts of the boxes in order, so comparing the whole list also proves
 * that no further question came up.
 */
#include "codingwindowtesting.h"
#include "core/settings/settingskeys.h"

#include <QLineEdit>
#include <QSettings>
#include <QToolButton>

using namespace CodingWindowTesting;

namespace {

const QString question = QStringLiteral("No more subsequent unseen responses found!\n"
                                        "Start searching from the top?");
const QString noteQuestion =
    QStringLiteral("No more subsequent notes found!\nStart searching from the top?");

// The question asked when navigation moves out of a subject. Its line break, bold tag and quotes
// are part of the comparison, so a change of wording in the window has to be made here too.
QString leaving(const QString &subject)
{
    return QStringLiteral("You are about to leave <b>subject %1</b>.<br>Do you want to mark the "
                          "subject as \"scored?\"")
        .arg(subject);
}

// The response is derived from the trial code, so "story2" gets "about story2" and the editor's
// text shows which story it holds. Codes recur between subjects, which is why the tests check the
// subject's row as well.
QStringList noted(const QString &subject, const QString &trialcode, const QString &note)
{
    return row(subject, trialcode, QStringLiteral("about ") + trialcode, {note});
}

// Sorted, subject 1 lists story1, story10, story2; its note of blanks is
// passed over by the note search.
const QList<QStringList> subject1 = {
    noted(QStringLiteral("1"), QStringLiteral("story2"), QStringLiteral("second")),
    noted(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("first")),
    noted(QStringLiteral("1"), QStringLiteral("story10"), QStringLiteral("   ")),
};
// One story and no note: a single step leaves this subject in either direction, and a note search
// finds nothing in it.
const QList<QStringList> subject2 = {
    noted(QStringLiteral("2"), QStringLiteral("story1"), QString()),
};
// Only the second story has a note, so a note search that arrives here from subject 1 must also
// pass over story1.
const QList<QStringList> subject3 = {
    noted(QStringLiteral("3"), QStringLiteral("story1"), QString()),
    noted(QStringLiteral("3"), QStringLiteral("story2"), QStringLiteral("third")),
};

// Three subjects in three files, listed as subjects 1, 2 and 3.
void loadThreeSubjects(Session &session)
{
    session.drop({session.dataFile(QStringLiteral("a.dat"), subject1, withNote),
                  session.dataFile(QStringLiteral("b.dat"), subject2, withNote),
                  session.dataFile(QStringLiteral("c.dat"), subject3, withNote)});
}

// Sends the key to the widget that has the focus, as a real keyboard would, so the test also
// covers an editor that might take the key for itself. The window gets it when nothing has the
// focus.
void press(Session &session, Qt::Key key)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &session.window(), key);
}

void click(Session &session, const char *button)
{
    QTest::mouseClick(session.widget<QToolButton>(button), Qt::LeftButton);
}

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    void pageDownStepsIntoTheNextSubject();
    void pageDownAtTheEnd_data();
    void pageDownAtTheEnd();
    void pageUpStepsIntoThePreviousSubject();
    void hiddenSubjectsAreNotSearched();
    void noteSearchFollowsTheStoryList_data();
    void noteSearchFollowsTheStoryList();
    void noteSearchBackwards();
    void noteSearchStartsAgainFromTheTop();
    void nothingLoadedFindsNothing();
};

// Subject 1 opens at story1, and two presses go through story10 to story2, its last. The third
// press leaves the subject. Escape declines the mark as scored but does not stop the move, so
// subject 2 is current afterwards.
void TestNavigation::pageDownStepsIntoTheNextSubject()
{
    Session session;
    loadThreeSubjects(session);
    session.clickSubject(0);
    session.responseEdit()->setFocus();

    press(session, Qt::Key_PageDown);
    QCOMPARE(session.currentStoryLabel(), QStringLiteral("story10"));
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("about story10"));
    press(session, Qt::Key_PageDown);
    QCOMPARE(session.currentStoryLabel(), QStringLiteral("story2"));

    BoxAnswerer answerer({Qt::Key_Escape});
    press(session, Qt::Key_PageDown);
    QCOMPARE(answerer.texts, QStringList{leaving(QStringLiteral("1"))});
    QCOMPARE(session.dataView()->currentIndex().row(), 1);
    QCOMPARE(session.storyLabels(), QStringList{QStringLiteral("story1")});
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("about story1"));
}

void TestNavigation::pageDownAtTheEnd_data()
{
    QTest::addColumn<Qt::Key>("answer");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("subjectRow");
    QTest::addColumn<QString>("story");

    // Two boxes come up: Enter accepts the new start, then Escape answers the question about
    // leaving subject 3.
    QTest::newRow("yes starts from the top")
        << Qt::Key_Enter << QStringList{question, leaving(QStringLiteral("3"))} << 0
        << QStringLiteral("story1");
    // Escape at the first box ends the search where it stands, so the second answer is not used.
    QTest::newRow("no stays") << Qt::Key_Escape << QStringList{question} << 2
                              << QStringLiteral("story2");
}

void TestNavigation::pageDownAtTheEnd()
{
    QFETCH(Qt::Key, answer);
    QFETCH(QStringList, boxes);
    QFETCH(int, subjectRow);
    QFETCH(QString, story);

    Session session;
    loadThreeSubjects(session);
    session.clickSubject(2);
    // Row 1 is story2, the last story of the last subject, so nothing is left to step to.
    session.clickStory(1);

    BoxAnswerer answerer({answer, Qt::Key_Escape});
    press(session, Qt::Key_PageDown);
    QCOMPARE(answerer.texts, boxes);
    QCOMPARE(session.dataView()->currentIndex().row(), subjectRow);
    QCOMPARE(session.currentStoryLabel(), story);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("about ") + story);
}

// Going backward enters a subject at its last story: from the only story of subject 2 the step
// goes to story2 of subject 1, not to story1.
void TestNavigation::pageUpStepsIntoThePreviousSubject()
{
    Session session;
    loadThreeSubjects(session);
    session.clickSubject(1);

    BoxAnswerer answerer;
    press(session, Qt::Key_PageUp);
    QCOMPARE(answerer.texts, QStringList{leaving(QStringLiteral("2"))});
    QCOMPARE(session.dataView()->currentIndex().row(), 0);
    QCOMPARE(session.currentStoryLabel(), QStringLiteral("story2"));
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("about story2"));
}

// The filter leaves subjects 1 and 3. Forward, the hidden subject is passed
// by; backward it becomes current on the way, which asks nothing.
void TestNavigation::hiddenSubjectsAreNotSearched()
{
    Session session;
    loadThreeSubjects(session);
    session.clickSubject(0);
    // Subject 2 has no story2, so its row is hidden. The filter works on subjects and not on their
    // stories: row 2 of subject 1 can still be clicked, and the search below stops at story1 of
    // subject 3.
    QTest::keyClicks(session.widget<QLineEdit>("searchEdit"), QStringLiteral("story2"));
    QVERIFY(session.dataView()->isRowHidden(1));
    session.clickStory(2);

    BoxAnswerer answerer;
    click(session, "toolButtonSeenNext");
    QCOMPARE(answerer.texts, QStringList{leaving(QStringLiteral("1"))});
    QCOMPARE(session.dataView()->currentIndex().row(), 2);
    QCOMPARE(session.currentStoryLabel(), QStringLiteral("story1"));

    click(session, "toolButtonSeenPrev");
    // The answerer keeps its earlier texts, so the list holds the question from the way forward
    // and one for the way back. A question about subject 2 would show up as a third.
    QCOMPARE(answerer.texts,
             (QStringList{leaving(QStringLiteral("1")), leaving(QStringLiteral("3"))}));
    QCOMPARE(session.dataView()->currentIndex().row(), 0);
    QCOMPARE(session.currentStoryLabel(), QStringLiteral("story2"));
}

void TestNavigation::noteSearchFollowsTheStoryList_data()
{
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<QString>("firstNote");

    // Sorted, the next note after story1 is story2's, past story10's blanks.
    QTest::newRow("sorted") << true << QStringLiteral("second");
    // In file order story2 comes first, and story1 follows it.
    QTest::newRow("file order") << false << QStringLiteral("first");
}

void TestNavigation::noteSearchFollowsTheStoryList()
{
    QFETCH(bool, sorted);
    QFETCH(QString, firstNote);

    // The setting is handed to the session before any file is loaded, so the list is built in the
    // wanted order. Without it the other tests see the sorted order.
    Session session({{SettingsKeys::sortTrials.key, sorted}});
    loadThreeSubjects(session);
    session.clickSubject(0);

    BoxAnswerer answerer;
    click(session, "toolButtonNoteNext");
    QCOMPARE(session.noteEdit()->toPlainText(), firstNote);
    QCOMPARE(answerer.texts, QStringList());

    // Subject 2 has no note and is passed over without a question.
    click(session, "toolButtonNoteNext");
    QCOMPARE(answerer.texts, QStringList{leaving(QStringLiteral("1"))});
    QCOMPARE(session.dataView()->currentIndex().row(), 2);
    QCOMPARE(session.currentStoryLabel(), QStringLiteral("story2"));
    QCOMPARE(session.noteEdit()->toPlainText(), QStringLiteral("third"));
}

// From story1 of subject 3 the search passes subject 2 and takes the last note of subject 1, which
// is story2's "second" and not story1's "first".
void TestNavigation::noteSearchBackwards()
{
    Session session;
    loadThreeSubjects(session);
    session.clickSubject(2);

    BoxAnswerer answerer;
    click(session, "toolButtonNotePrev");
    QCOMPARE(answerer.texts, QStringList{leaving(QStringLiteral("3"))});
    QCOMPARE(session.dataView()->currentIndex().row(), 0);
    QCOMPARE(session.currentStoryLabel(), QStringLiteral("story2"));
    QCOMPARE(session.noteEdit()->toPlainText(), QStringLiteral("second"));
}

void TestNavigation::noteSearchStartsAgainFromTheTop()
{
    Session session;
    session.drop({session.dataFile(QStringLiteral("a.dat"), subject1, withNote)});
    session.clickSubject(0);
    // Row 2 is story2, the last one with a note. The new search stays in the only subject, so no
    // question about leaving follows.
    session.clickStory(2);

    BoxAnswerer answerer({Qt::Key_Enter});
    click(session, "toolButtonNoteNext");
    QCOMPARE(answerer.texts, QStringList{noteQuestion});
    QCOMPARE(session.currentStoryLabel(), QStringLiteral("story1"));
    QCOMPARE(session.noteEdit()->toPlainText(), QStringLiteral("first"));
}

void TestNavigation::nothingLoadedFindsNothing()
{
    Session session;
    session.drop({session.dataFile(QStringLiteral("a.dat"), subject1, withNote)});
    session.clickSubject(0);
    // Removes the only subject, so the search has no story to start from or to return to.
    QTest::keyClick(session.dataView(), Qt::Key_Delete);

    // Yes searches again from the top, finds nothing again and asks again.
    BoxAnswerer answerer({Qt::Key_Enter, Qt::Key_Escape});
    press(session, Qt::Key_PageDown);
    QCOMPARE(answerer.texts, (QStringList{question, question}));
    QVERIFY(!session.widget<QWidget>("tabWidget")->isVisible());
}

// The window and its widgets need a full application object, which the main without a GUI does not
// provide.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
