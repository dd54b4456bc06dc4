/*
 * Checks undo, redo and restore from the outside: keys and menu actions change a data file through
 * a Session, and the tests compare the file's bytes, the editor's text and the entries of the
 * file's journal. The journal lies beside the data file and outlives the Session, so a second
 * Session on the same path stands for a restart. Some tests change the file between two sessions,
 * limit file sizes or switch the history off, to see that undo and redo never overwrite text they
 * don't know.
 */
#include "codingwindowtesting.h"
#include "core/data/datafile.h"
#include "core/data/subjectfile.h"
#include "core/history/changejournal.h"
#include "core/history/filejournal.h"
#include "core/settings/settingskeys.h"
#include "gui/history/storyhistorydialog.h"
#include "gui/subjects/datamodel.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTreeWidget>

#include <csignal>
#include <sys/resource.h>

using namespace CodingWindowTesting;

namespace {

// Two stories of one subject in one file. extended() adds the cell for the note column, so these
// rows go with the withNote header.
const QList<QStringList> subjectOne = extended({
    row(QStringLiteral("1"), QStringLiteral("story1"),
        QStringLiteral("The boy walked home. He was sad.")),
    row(QStringLiteral("1"), QStringLiteral("story2"), QStringLiteral("A girl sings.")),
});
// A single story, so its journal starts with just two originals, the response and the note.
const QList<QStringList> subjectTwo = extended({
    row(QStringLiteral("2"), QStringLiteral("story1"), QStringLiteral("Rain fell.")),
});

} // namespace

// Undo and redo over the change journal in the real window: across stories
// and subjects, by keys and by the Edit menu, after a restart, and the story
// history dialog's restore.
class TestUndoRedo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void undoBringsBackADeletedSentenceAfterAStorySwitch();
    void undoAndRedoCrossSubjectsThroughTheMenu();
    void undoInTheEditorTakesBackTheTypingBurst();
    // Each press of Ctrl+Z takes back one earlier change, Ctrl+Shift+Z makes
    // it again, and the Edit menu names it first.
    void onePressIsOneStep_data();
    void onePressIsOneStep();
    // A new window over the same file, as after a restart.
    void undoReachesThePreviousSession();
    void storyHistoryRestoresAVersion();
    void windowThatChangesNothingLeavesTheFolderAsItWas();
    // Scorer B's text editor changed the story between two sessions.
    // The file was deleted and the next study's file of its name came in.
    void undoLeavesANewFileUnderAnOldNameAsItIs();
    void undoLeavesAnotherProgramsEditAlone();
    // Typing that the journal could not record, its disk being full.
    void redoLeavesTextTheJournalMissed();
    void historyOffLeavesTheEditorsOwnUndo();

private:
    // Shared by all tests of the class. Journals stay beside their data files, so each test needs
    // a path of its own: a reused one would bring in the changes of an earlier test. The two files
    // called g.dat are in different folders.
    QTemporaryDir m_files;
};

void TestUndoRedo::initTestCase()
{
    // Points QStandardPaths at test locations, so that the user's own settings and data stay out
    // of the tests. It has to happen before the first Session is made.
    QStandardPaths::setTestModeEnabled(true);
}

void TestUndoRedo::undoBringsBackADeletedSentenceAfterAStorySwitch()
{
    Session session;
    const QString path = SubjectListTesting::writeFile(m_files.filePath(QStringLiteral("a.dat")),
                                                       table(withNote, subjectOne));
    session.drop({path});
    session.clickSubject(0);
    session.clickStory(0);
    ResponseEdit *editor = session.responseEdit();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Home);
    // "The boy walked home. " is 21 characters long with its last space, so the selection ends
    // right before "He was sad.".
    for (int i = 0; i < 21; ++i)
        QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    const QByteArray deleted =
        table(withNote, withResponse(subjectOne, 0, QStringLiteral("He was sad.")));
    QCOMPARE(readFile(path), deleted);

    // Going to the other story and back loads the editor anew, so the deletion has to come back
    // although it was made before the switch.
    session.clickStory(1);
    session.clickStory(0);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(readFile(path), table(withNote, subjectOne));
    QCOMPARE(editor->toPlainText(), QStringLiteral("The boy walked home. He was sad."));

    // Ctrl+Shift+Z here and Ctrl+Y below are both redo, and each has to repeat the same deletion.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(readFile(path), deleted);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(readFile(path), table(withNote, subjectOne));
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(readFile(path), deleted);
    QCOMPARE(editor->toPlainText(), QStringLiteral("He was sad."));

    const QList<HistoryEntry> entries =
        FileJournal::of(*session.dataView()->dataModel()->subjects().first().dataFile)->entries();
    QStringList origins;
    // The first four entries are the originals, response and note for each of the two stories.
    // After them comes one entry per change: undo and redo add entries and don't remove any, and a
    // deletion by key counts as typing.
    for (const HistoryEntry &entry : entries.mid(4))
        origins.append(ChangeOrigins::name(entry.origin));
    QCOMPARE(origins, (QStringList{"typing", "undo", "redo", "undo", "redo"}));
}

void TestUndoRedo::undoAndRedoCrossSubjectsThroughTheMenu()
{
    Session session;
    const QString first = SubjectListTesting::writeFile(m_files.filePath(QStringLiteral("b.dat")),
                                                        table(withNote, subjectOne));
    const QString second = SubjectListTesting::writeFile(m_files.filePath(QStringLiteral("c.dat")),
                                                         table(withNote, subjectTwo));
    session.drop({first, second});
    BoxAnswerer answerer;
    session.clickSubject(0);
    session.clickStory(1);
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" =aff1"));
    // Subject 2 is shown when undo is triggered, while the latest change belongs to subject 1, in
    // the other file.
    session.clickSubject(1);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("Rain fell."));

    auto *undo = session.widget<QAction>("actionUndo");
    auto *redo = session.widget<QAction>("actionRedo");
    QVERIFY(undo->isEnabled());
    // The menu text names the story where the change was made, not the one on display.
    QVERIFY(undo->text().contains(QStringLiteral("story2")));
    // Undo has to select the subject and the story of the change as well as put the text back, so
    // that the scorer sees what was undone.
    undo->trigger();
    QCOMPARE(session.dataView()->currentIndex().row(), 0);
    QCOMPARE(session.currentStoryLabel(), QStringLiteral("story2"));
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("A girl sings."));
    QCOMPARE(readFile(first), table(withNote, subjectOne));
    // The file that was on display when undo was triggered must not be touched.
    QCOMPARE(readFile(second), table(withNote, subjectTwo));

    // Moves away again, so that redo has to find its way back to subject 1 just as undo did.
    session.clickSubject(1);
    QVERIFY(redo->isEnabled());
    redo->trigger();
    QCOMPARE(session.dataView()->currentIndex().row(), 0);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("A girl sings. =aff1"));
    QCOMPARE(readFile(first),
             table(withNote, withResponse(subjectOne, 1, QStringLiteral("A girl sings. =aff1"))));
    // The only undone change has been made again, so nothing is left to redo.
    QVERIFY(!redo->isEnabled());
}

void TestUndoRedo::undoInTheEditorTakesBackTheTypingBurst()
{
    Session session;
    const QString path = SubjectListTesting::writeFile(m_files.filePath(QStringLiteral("d.dat")),
                                                       table(withNote, subjectTwo));
    session.drop({path});
    session.clickSubject(0);
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" Wind"));
    // The five characters of " Wind" are one burst, so a single press takes them all back and not
    // just the "d".
    QTest::keyClick(session.responseEdit(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("Rain fell."));
    QCOMPARE(readFile(path), table(withNote, subjectTwo));
    QTest::keyClick(session.responseEdit(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("Rain fell. Wind"));
    QCOMPARE(readFile(path),
             table(withNote, withResponse(subjectTwo, 0, QStringLiteral("Rain fell. Wind"))));
}

// A sequence is the scorer's actions, separated by "|": "type:TEXT" types
// at the end of the response, "end" presses Ctrl+End (which ends a typing
// burst), "story:N" clicks story row N, "paste:TEXT" pastes with Ctrl+V,
// "panel" presses Alt+1 for the panel's first code, "scored" presses
// Ctrl+Return. Typing bursts are one key each or end with a key, so that no
// pause of the machine splits or joins them.
void TestUndoRedo::onePressIsOneStep_data()
{
    // The "steps" column names the expected changes, oldest first, in the words the Edit menu
    // uses. Its length is also the number of presses needed to get back to the start.
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("two bursts") << "type:!|end|type:?"
                                << QStringList{"response of story1", "response of story1"};
    // Four changes: "end" splits "?" from "." within story2, and the story clicks split the rest.
    // Undo has to walk back through both stories in the reverse order of the changes.
    QTest::newRow("bursts in two stories")
        << "type:!|story:1|type:?|end|type:.|story:0|type:;"
        << QStringList{"response of story1", "response of story2", "response of story2",
                       "response of story1"};
    // The paste is a step of its own, and the "?" typed right after it must not be merged into it.
    QTest::newRow("paste between typing")
        << "type:!|paste: =ach2 =pow2|type:?"
        << QStringList{"response of story1", "response of story1", "response of story1"};
    QTest::newRow("panel code after typing")
        << "type:!|panel|type:?"
        << QStringList{"response of story1", "response of story1", "response of story1"};
    // Marking the subject as scored is a change like the others and keeps its place between the
    // two bursts. The menu names it by the column and the story, "scored of story1".
    QTest::newRow("scored between bursts")
        << "type:!|scored|story:1|type:?"
        << QStringList{"response of story1", "scored of story1", "response of story2"};
}

void TestUndoRedo::onePressIsOneStep()
{
    QFETCH(QString, sequence);
    QFETCH(QStringList, steps);
    // Sets up the codes that the sequences use: aff1 is the panel's first code, for "panel", and
    // ach2 and pow2 are the ones that "paste" puts in.
    Session session({{SettingsKeys::legalCodes(0).key, QStringLiteral("aff1")},
                     {SettingsKeys::legalCodes(1).key, QStringLiteral("ach2 pow2")}});
    // The row's tag becomes the file name, such as "two bursts.dat", so each data row starts
    // without a journal. The rows are extended a second time for the scored column.
    const QString path = SubjectListTesting::writeFile(
        m_files.filePath(QTest::currentDataTag() + QStringLiteral(".dat")),
        table(withNoteAndScored, extended(subjectOne)));
    session.drop({path});
    session.clickSubject(0);
    ResponseEdit *editor = session.responseEdit();
    // A click on a story leaves the focus outside the editor, so the focus is set first. Ctrl+End
    // then puts the cursor where "type" expects it.
    const auto toEnd = [editor] {
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    };
    toEnd();
    DataModel *model = session.dataView()->dataModel();
    // The file as the scorer left it before each action, and after the last.
    QList<QByteArray> states{readFile(path)};
    for (const QString &action : sequence.split(QLatin1Char('|'))) {
        // Everything after the first colon, or an empty string for an action without one: "paste:
        // =ach2 =pow2" gives " =ach2 =pow2" with its leading space.
        const QString argument = action.section(QLatin1Char(':'), 1);
        // "end" and "story" change nothing in the file, so they skip the check and the new state
        // below.
        if (action == QLatin1String("end")) {
            toEnd();
            continue;
        }
        if (action.startsWith(QLatin1String("story:"))) {
            session.clickStory(argument.toInt());
            toEnd();
            continue;
        }
        if (action.startsWith(QLatin1String("type:"))) {
            QTest::keyClicks(editor, argument);
        } else if (action.startsWith(QLatin1String("paste:"))) {
            QApplication::clipboard()->setText(argument);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else if (action == QLatin1String("panel")) {
            QTest::keyClick(editor, Qt::Key_1, Qt::AltModifier);
        } else {
            // Any other word in a sequence ends up here, so a misspelt action fails and isn't
            // taken for Ctrl+Return.
            QCOMPARE(action, QStringLiteral("scored"));
            QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        }
        // Pending saves have to be finished before the file is read, or the state would lack this
        // action.
        model->finishSaves();
        // An action without effect would give two equal states, and the comparisons below could no
        // longer tell one step from the next.
        QVERIFY2(readFile(path) != states.last(), qPrintable(action));
        states.append(readFile(path));
    }
    // One state before each change and one after the last: two steps give three states. The loops
    // below index by this rule.
    QCOMPARE(states.size(), steps.size() + 1);

    auto *undo = session.widget<QAction>("actionUndo");
    auto *redo = session.widget<QAction>("actionRedo");
    // Sends the key to the widget that has the focus at that moment, as undo may move to another
    // story. Saves are finished here too, so the file can be compared right after each press.
    const auto press = [&session](QKeyCombination key) {
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : &session.window(), key.key(), key.keyboardModifiers());
        session.dataView()->dataModel()->finishSaves();
    };
    // states.at(step) is the file before change number step. For "two bursts" the first press
    // takes the response from "…sad.!?" to "…sad.!", which is state 1, and the second one gets
    // back to state 0.
    for (int step = int(steps.size()) - 1; step >= 0; --step) {
        // The text is retried because the action may be renamed only after the event loop has run.
        QTRY_COMPARE(undo->text(), QStringLiteral("&Undo %1 (subject 1)").arg(steps.at(step)));
        press(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(readFile(path), states.at(step));
    }
    // After as many presses as there are steps nothing may be left, or some action was split into
    // more than one change.
    QVERIFY2(!undo->isEnabled(), qPrintable(undo->text()));
    // Redo runs forward, so the press for change number step has to end in the state after it,
    // step + 1.
    for (int step = 0; step < steps.size(); ++step) {
        QTRY_COMPARE(redo->text(), QStringLiteral("&Redo %1 (subject 1)").arg(steps.at(step)));
        press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QCOMPARE(readFile(path), states.at(step + 1));
    }
    QVERIFY(!redo->isEnabled());

    // One entry per change: an undo is journalled as undo, never as typing.
    QList<HistoryEntry> entries = FileJournal::of(*model->subjects().first().dataFile)->entries();
    QStringList origins;
    for (const HistoryEntry &entry : entries)
        origins.append(ChangeOrigins::name(entry.origin));
    // All undos were made before the first redo, so the journal has to end with one "undo" per
    // step and then one "redo" per step.
    QStringList expected;
    for (int step = 0; step < steps.size(); ++step)
        expected << QStringLiteral("undo");
    for (int step = 0; step < steps.size(); ++step)
        expected << QStringLiteral("redo");
    QCOMPARE(origins.mid(origins.size() - 2 * steps.size()), expected);
    // Counts the entries between the last original and that tail, which are the scorer's own
    // changes. With two steps, 12 entries and the last original at index 5, this is 12 - 4 - 5 - 1
    // = 2, one entry for each step.
    QCOMPARE(origins
                 .mid(origins.lastIndexOf(QStringLiteral("original")) + 1,
                      origins.size() - 2 * steps.size() -
                          origins.lastIndexOf(QStringLiteral("original")) - 1)
                 .size(),
             steps.size());
}

void TestUndoRedo::undoReachesThePreviousSession()
{
    const QString path = SubjectListTesting::writeFile(m_files.filePath(QStringLiteral("e.dat")),
                                                       table(withNote, subjectTwo));
    {
        // The block destroys the first window before the second one opens, so only what is on disk
        // can carry the change over.
        Session session;
        session.drop({path});
        session.clickSubject(0);
        // One key: a slow machine could split a longer text into two bursts.
        Session::typeAtEnd(session.responseEdit(), QStringLiteral("!"));
    }
    Session session;
    session.drop({path});
    session.clickSubject(0);
    auto *undo = session.widget<QAction>("actionUndo");
    QVERIFY(undo->isEnabled());
    // With the focus in the story list the key can't reach the editor's own undo, so the window
    // has to handle it.
    session.storyList()->setFocus();
    QTest::keyClick(session.storyList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(readFile(path), table(withNote, subjectTwo));
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("Rain fell."));
}

void TestUndoRedo::storyHistoryRestoresAVersion()
{
    Session session;
    const QString path = SubjectListTesting::writeFile(m_files.filePath(QStringLiteral("f.dat")),
                                                       table(withNote, subjectTwo));
    session.drop({path});
    session.clickSubject(0);
    ResponseEdit *editor = session.responseEdit();
    editor->setFocus();
    // The first typed key replaces the selection, so the response becomes just "Sun".
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Sun"));

    // A failed check inside the lambda leaves only the lambda. The flag is set on its last line,
    // so the test notices when the steps in the dialog were cut short.
    bool restored = false;
    // Has to be queued before the action is triggered: trigger() doesn't return while the modal
    // dialog is open, and the timer fires in the dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<StoryHistoryDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *versions = dialog->findChild<QTreeWidget *>(QStringLiteral("versionList"));
        // The originals of the response and the note, then the burst "Sun", oldest at the top.
        QCOMPARE(versions->topLevelItemCount(), 3);
        QCOMPARE(versions->topLevelItem(0)->text(2), QStringLiteral("original"));
        QCOMPARE(versions->topLevelItem(2)->text(2), QStringLiteral("typing"));
        // With the original selected, the view has to show both sides of the difference, the old
        // "Rain" and the present "Sun".
        versions->setCurrentItem(versions->topLevelItem(0));
        auto *view = dialog->findChild<QTextBrowser *>(QStringLiteral("differenceView"));
        QVERIFY(view->toHtml().contains(QStringLiteral("Rain")));
        QVERIFY(view->toHtml().contains(QStringLiteral("Sun")));
        auto *restore = dialog->findChild<QPushButton *>(QStringLiteral("restoreButton"));
        QVERIFY(restore->isEnabled());
        QTest::mouseClick(restore, Qt::LeftButton);
        restored = true;
    });
    session.widget<QAction>("actionStoryHistory")->trigger();
    QVERIFY(restored);
    QCOMPARE(readFile(path), table(withNote, subjectTwo));
    QCOMPARE(editor->toPlainText(), QStringLiteral("Rain fell."));
    const QList<HistoryEntry> entries =
        FileJournal::of(*session.dataView()->dataModel()->subjects().first().dataFile)->entries();
    // A restore is journalled as a change of its own on top of the others, so the replaced version
    // stays in the history.
    QCOMPARE(entries.last().origin, ChangeOrigin::Restore);
}

// Opening a file, showing its stories and their history: without a change
// the window makes no journal, and leaves one that exists as it was.
void TestUndoRedo::windowThatChangesNothingLeavesTheFolderAsItWas()
{
    // A folder of its own, because treeOf() compares everything in it and files of the other tests
    // would get in the way.
    const QString folder = m_files.filePath(QStringLiteral("untouched"));
    const QString path = SubjectListTesting::writeFile(folder + QStringLiteral("/g.dat"),
                                                       table(withNote, subjectOne));
    // Does what a scorer does who only reads: opens the file, visits both stories and looks at the
    // history.
    const auto look = [&path](Session &session) {
        session.drop({path});
        session.clickSubject(0);
        session.clickStory(1);
        session.clickStory(0);
        // Queued ahead of the trigger below, as the open dialog would otherwise hold up the test.
        QTimer::singleShot(0, [] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        session.widget<QAction>("actionStoryHistory")->trigger();
    };
    const QMap<QString, QByteArray> unchanged = FixtureFiles::treeOf(folder);
    {
        Session session;
        look(session);
    }
    // Compared after the session is gone, so a write made while the window closes would be noticed
    // too.
    QCOMPARE(FixtureFiles::treeOf(folder), unchanged);
    {
        Session session;
        session.drop({path});
        session.clickSubject(0);
        Session::typeAtEnd(session.responseEdit(), QStringLiteral("!"));
    }
    // The new baseline holds one typed change and its journal, a hidden file named after the data
    // file.
    const QMap<QString, QByteArray> changed = FixtureFiles::treeOf(folder);
    QVERIFY(changed.contains(QStringLiteral(".g.dat.quillmar-history")));
    {
        Session session;
        look(session);
        // The journal has been read, since undo is on offer, and still it must keep its bytes.
        QVERIFY(session.widget<QAction>("actionUndo")->isEnabled());
    }
    QCOMPARE(FixtureFiles::treeOf(folder), changed);
}

void TestUndoRedo::undoLeavesANewFileUnderAnOldNameAsItIs()
{
    const QString path = SubjectListTesting::writeFile(m_files.filePath(QStringLiteral("n.dat")),
                                                       table(withNote, subjectTwo));
    {
        Session session;
        session.drop({path});
        session.clickSubject(0);
        Session::typeAtEnd(session.responseEdit(), QStringLiteral("!"));
    }
    // Only the data file goes; its journal stays behind under the old name.
    QVERIFY(QFile::remove(path));
    // The new file again has subject 2 and story1, so those names alone can't show that the
    // journal belongs to other data. Its first two cells and its response differ.
    QList<QStringList> nextStudy = withResponse(subjectTwo, 0, QStringLiteral("Snow came."));
    nextStudy[0][0] = QStringLiteral("2025-02-03");
    nextStudy[0][1] = QStringLiteral("09:41:17");
    const QByteArray next = table(withNote, nextStudy);
    SubjectListTesting::writeFile(path, next);

    Session session;
    session.drop({path});
    session.clickSubject(0);
    auto *label = session.widget<QLabel>("historyStatusLabel");
    // The status may come after the click has returned, so the label is polled.
    QTRY_VERIFY(
        label->text().contains(QStringLiteral("was written for another file of that name")));
    QVERIFY(label->text().contains(QStringLiteral("the first change sets it aside")));
    session.storyList()->setFocus();
    // Undoing the journal's last change would put "Rain fell." into the new study, so the key must
    // have no effect.
    QTest::keyClick(session.storyList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(readFile(path), next);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("Snow came."));
    QVERIFY(!session.widget<QAction>("actionUndo")->isEnabled());
    // So far nothing may have been set aside, since neither opening the file nor the refused undo
    // changes anything. The name starts with a dot, so the listing has to ask for hidden files.
    const QDir folder = QFileInfo(path).absoluteDir();
    const QStringList otherFile = {QStringLiteral(".n.dat.quillmar-history.other-file-*")};
    QCOMPARE(folder.entryList(otherFile, QDir::Files | QDir::Hidden), QStringList());

    // The first change keeps the old journal aside and says so, once its start
    // on the journal's worker ended.
    Session::typeAtEnd(session.responseEdit(), QStringLiteral("?"));
    QTRY_COMPARE(folder.entryList(otherFile, QDir::Files | QDir::Hidden).size(), 1);
    QTRY_VERIFY(label->text().contains(QStringLiteral("It was set aside as")));
    const QList<HistoryEntry> entries =
        FileJournal::of(*session.dataView()->dataModel()->subjects().first().dataFile)->entries();
    // The journal now starts from the new file's text, and nothing of the old study is in it.
    QCOMPARE(entries.first().origin, ChangeOrigin::Original);
    QCOMPARE(entries.first().after, QStringLiteral("Snow came."));
    QCOMPARE(entries.last().after, QStringLiteral("Snow came.?"));
}

void TestUndoRedo::undoLeavesAnotherProgramsEditAlone()
{
    const QString path = SubjectListTesting::writeFile(m_files.filePath(QStringLiteral("g.dat")),
                                                       table(withNote, subjectTwo));
    {
        Session session;
        session.drop({path});
        session.clickSubject(0);
        Session::typeAtEnd(session.responseEdit(), QStringLiteral("!"));
        QCOMPARE(readFile(path),
                 table(withNote, withResponse(subjectTwo, 0, QStringLiteral("Rain fell.!"))));
    }
    const QByteArray byOther =
        table(withNote, withResponse(subjectTwo, 0, QStringLiteral("Rain fell. =ach1 =aff2")));
    // Written while no window is open, so the journal still ends with "Rain fell.!" while the file
    // says something else.
    SubjectListTesting::writeFile(path, byOther);

    Session session;
    session.drop({path});
    session.clickSubject(0);
    auto *undo = session.widget<QAction>("actionUndo");
    // Undo is still on offer here; the clash with the file comes up when it is triggered.
    QVERIFY(undo->isEnabled());
    // The drop only reads the journal: the other program's text is recorded
    // at the first change written into the file.
    ChangeJournal *journal =
        FileJournal::of(*session.dataView()->dataModel()->subjects().first().dataFile);
    // Two originals and the typing. The same count is checked again at the end, to show that the
    // refused undo added nothing.
    QCOMPARE(journal->entries().size(), 3);
    QCOMPARE(journal->entries().last().origin, ChangeOrigin::Typing);
    // The box is answered with its history button, and the history shows
    // what the journal holds.
    QStringList boxTexts;
    QStringList origins;
    // A repeating timer, because two modal windows follow each other, the box and then the
    // history. Each tick handles the one that is on top.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // Only a visible box is clicked. Each click adds to boxTexts, so the later check for one
        // text also shows that undo asked just once.
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->isVisible()) {
            boxTexts.append(box->text());
            QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("storyHistoryButton")),
                              Qt::LeftButton);
        } else if (auto *dialog = qobject_cast<StoryHistoryDialog *>(modal);
                   dialog && dialog->isVisible()) {
            auto *versions = dialog->findChild<QTreeWidget *>(QStringLiteral("versionList"));
            // Column 2 holds the origin of a version. The dialog is then rejected, so nothing is
            // restored.
            for (int i = 0; i < versions->topLevelItemCount(); ++i)
                origins.append(versions->topLevelItem(i)->text(2));
            dialog->reject();
        }
    });
    answerer.start(10);
    session.storyList()->setFocus();
    // The key press returns only after the box and the dialog have closed, so the timer can be
    // stopped right after it.
    QTest::keyClick(session.storyList(), Qt::Key_Z, Qt::ControlModifier);
    answerer.stop();

    QCOMPARE(boxTexts.size(), 1);
    QVERIFY(boxTexts.first().contains(QStringLiteral("response of story story1 of subject 2 in "
                                                     "g.dat")));
    // The originals of response and note, the scorer's burst.
    QCOMPARE(origins, (QStringList{"original", "original", "typing"}));
    // The other program's codes are still there: undo wrote neither the earlier "Rain fell." nor
    // "Rain fell.!".
    QCOMPARE(readFile(path), byOther);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("Rain fell. =ach1 =aff2"));
    // The change that no longer applies is not offered again.
    QVERIFY2(!undo->isEnabled(), qPrintable(undo->text()));
    // Nothing was written: the journal holds what it held.
    QCOMPARE(journal->entries().size(), 3);
    QCOMPARE(journal->entries().last().origin, ChangeOrigin::Typing);
}

void TestUndoRedo::redoLeavesTextTheJournalMissed()
{
    const QString path = SubjectListTesting::writeFile(m_files.filePath(QStringLiteral("h.dat")),
                                                       table(withNote, subjectTwo));
    Session session;
    session.drop({path});
    session.clickSubject(0);
    ResponseEdit *editor = session.responseEdit();
    Session::typeAtEnd(editor, QStringLiteral("!"));
    // Takes the focus away from the editor, so that the action works on the journal and leaves the
    // "!" ready to be redone.
    session.storyList()->setFocus();
    session.widget<QAction>("actionUndo")->trigger();
    QCOMPARE(readFile(path), table(withNote, subjectTwo));

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write goes past the limit. Once it is ignored,
    // the write fails with an error, much as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Allows no file to grow past the data file's present size. This holds for every file the
    // process writes, the data file included, so the check further down reads the typed text from
    // the model and not from disk. Only the soft limit is lowered, because it can be raised again
    // without special rights.
    limit.rlim_cur = rlim_t(QFileInfo(path).size());
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    Session::typeAtEnd(editor, QStringLiteral("?"));
    readFile(path);
    // The limit and the signal's handling belong to the whole process, so they have to be put back
    // before anything else is written, here or in later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);

    auto *redo = session.widget<QAction>("actionRedo");
    // The journal knows nothing of the "?", so as far as it can tell the undone "!" can still be
    // made again.
    QVERIFY(redo->isEnabled());
    BoxAnswerer answerer;
    session.storyList()->setFocus();
    // Redo would turn "Rain fell.?" into "Rain fell.!", so it has to compare the text first, then
    // ask and leave it alone.
    redo->trigger();
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(answerer.texts.first().contains(QStringLiteral("Redo would overwrite that change")));
    QCOMPARE(editor->toPlainText(), QStringLiteral("Rain fell.?"));
    QCOMPARE(
        session.dataView()->dataModel()->subjects().first().value(0, QStringLiteral("response")),
        QStringLiteral("Rain fell.?"));
    // Once refused, the redo isn't offered a second time.
    QVERIFY(!redo->isEnabled());
    const QList<HistoryEntry> entries =
        FileJournal::of(*session.dataView()->dataModel()->subjects().first().dataFile)->entries();
    // The undo is still the last entry: neither the lost "?" nor the refused redo has been
    // recorded.
    QCOMPARE(entries.last().origin, ChangeOrigin::Undo);
}

// Supplies main(), which finds the tests through the class's meta-object. The slot declared in the
// class is enough for that, so its definition can follow below.
QTEST_MAIN(TestUndoRedo)
// Where the history is off, the editor's own undo takes back the typing.
void TestUndoRedo::historyOffLeavesTheEditorsOwnUndo()
{
    // Set before the Session is made, so that the window starts without a history. The guard
    // clears it even when a failed check returns early, or later sessions in this process would
    // have no history either.
    qputenv("QUILLMAR_NO_HISTORY", "1");
    const auto historyOn = qScopeGuard([] { qunsetenv("QUILLMAR_NO_HISTORY"); });
    Session session;
    const QString path = SubjectListTesting::writeFile(m_files.filePath(QStringLiteral("off.dat")),
                                                       table(withNote, subjectOne));
    session.drop({path});
    session.clickSubject(0);
    session.clickStory(1);
    ResponseEdit *editor = session.responseEdit();
    Session::typeAtEnd(editor, QStringLiteral(" =aff1"));
    QCOMPARE(readFile(path),
             table(withNote, withResponse(subjectOne, 1, QStringLiteral("A girl sings. =aff1"))));
    auto *undo = session.widget<QAction>("actionUndo");
    // The action has to work without a journal too, from the editor's own undo.
    QVERIFY(undo->isEnabled());
    // One press takes back the whole " =aff1", and the file has to follow the editor although no
    // journal is involved.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("A girl sings."));
    QCOMPARE(readFile(path), table(withNote, subjectOne));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("A girl sings. =aff1"));
    QCOMPARE(readFile(path),
             table(withNote, withResponse(subjectOne, 1, QStringLiteral("A girl sings. =aff1"))));
    // No journal may have been made beside the data file, even though it was changed and saved
    // several times.
    QVERIFY(!QFileInfo::exists(m_files.filePath(QStringLiteral(".off.dat.quillmar-history"))));
}

#include "tst_undoredo.moc"
