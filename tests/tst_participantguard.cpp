/*
 * Drives a coding window with simulated keys and clicks and compares what the editor shows with
 * what the data file holds on disk. The init step writes a fresh file with two stories of one
 * subject, and openStory drops it on a Session and selects the first story, so that the response
 * editor has text before a test types. The guard is chosen in the settings handed to the Session,
 * so it has to be decided before the window exists. Tests of the guard type against a protected
 * window; tests of the marks leave it off, since they need the words to change.
 */
#include "codingwindowtesting.h"
#include "core/settings/settingskeys.h"
#include "gui/history/storyhistorydialog.h"
#include "gui/subjects/datamodel.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTreeWidget>

using namespace CodingWindowTesting;

namespace {

// The first response is 20 characters long, and the tests count cursor positions and key presses
// from that. The second story is there to show that a permission or a mark stays with the story it
// belongs to.
const QList<QStringList> oneStory = extended({
    row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("The boy walked home.")),
    row(QStringLiteral("1"), QStringLiteral("story2"), QStringLiteral("Rain.")),
});

// The window takes the settings at its start: the code of the tests, and
// the guard when protect is set.
QMap<QString, QVariant> guardSettings(bool protect = false)
{
    // The setting for the guard is left out, not stored as false, when protect is not set: the
    // first test needs a start where nothing has written that key.
    QMap<QString, QVariant> settings{{SettingsKeys::legalCodes(0).key, QStringLiteral("aff1")}};
    if (protect)
        settings.insert(SettingsKeys::protectParticipantText.key, true);
    return settings;
}

} // namespace

// The participant's words guard in the window: off by default; when on, the
// response editor refuses edits that change the participant's words and lets
// codes be typed; the story list and the Info box show changed words.
class TestParticipantGuard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void offByDefaultAndNotWrittenAtFirstStart();
    void protectionRefusesWordChangesAndAllowsCodes();
    void allowingEditsForTheStoryLiftsIt();
    void codesTypedWrongPassTheGuard_data();
    void codesTypedWrongPassTheGuard();
    void aCodeTypedOnAWordGetsABlank();
    void changedWordsAreMarked();
    void subjectRowsAreMarked();

private:
    // Needs the file that init has written at m_path; afterwards the first story of the first
    // subject is in the response editor.
    void openStory(Session &session);

    // Owns the folder of the data file and of whatever the program puts beside it; resetting it
    // deletes the folder, so a Session using the file has to be gone by then.
    std::unique_ptr<QTemporaryDir> m_files;
    QString m_path;
};

void TestParticipantGuard::initTestCase()
{
    // Sends the standard locations of Qt to test folders, so that a run does not touch the user's
    // own settings and data.
    QStandardPaths::setTestModeEnabled(true);
}

void TestParticipantGuard::init()
{
    // Assigning a new folder deletes the one before, which lets a test call init again in its
    // middle to start from an unedited file.
    m_files = std::make_unique<QTemporaryDir>();
    m_path = SubjectListTesting::writeFile(m_files->filePath(QStringLiteral("g.dat")),
                                           table(withNote, oneStory));
}

void TestParticipantGuard::cleanup()
{
    m_files.reset();
}

void TestParticipantGuard::openStory(Session &session)
{
    session.drop({m_path});
    session.clickSubject(0);
    session.clickStory(0);
}

void TestParticipantGuard::offByDefaultAndNotWrittenAtFirstStart()
{
    Session session(guardSettings());
    openStory(session);
    // Pending settings are written out first, because the check below reads the raw settings file
    // and would otherwise miss a key still held in memory.
    appSettings()->sync();
    QVERIFY(!appSettings()->contains(SettingsKeys::protectParticipantText));
    QVERIFY(!readFile(appSettings()->fileName()).contains("protectParticipantText"));
    ResponseEdit *editor = session.responseEdit();
    editor->setFocus();
    // Home and Delete take away the T. The file is compared right after the key, with no save in
    // between, so the edit has to reach the disk by itself.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    QCOMPARE(readFile(m_path),
             table(withNote, withResponse(oneStory, 0, QStringLiteral("he boy walked home."))));
}

void TestParticipantGuard::protectionRefusesWordChangesAndAllowsCodes()
{
    Session session(guardSettings(true));
    openStory(session);
    ResponseEdit *editor = session.responseEdit();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->toPlainText(), QStringLiteral("The boy walked home."));
    // A refused Backspace must not move the cursor either: it stays at 20, behind the full stop,
    // where the next key is expected to act.
    QCOMPARE(editor->textCursor().position(), 20);
    QCOMPARE(readFile(m_path), table(withNote, oneStory));
    QVERIFY(session.widget<QStatusBar>("statusBar")
                ->currentMessage()
                .startsWith(QStringLiteral("The participant's text is protected")));

    // A code typed character by character, then removed again.
    QTest::keyClicks(editor, QStringLiteral(" =aff1"));
    // Each state on the way, such as a lone = or =af, has to pass the guard as well; were one
    // refused, the code would arrive incomplete.
    QCOMPARE(
        readFile(m_path),
        table(withNote, withResponse(oneStory, 0, QStringLiteral("The boy walked home. =aff1"))));
    // Six presses for the six characters of the blank and =aff1, which brings back the file
    // exactly as it was, without a blank left over.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(readFile(m_path), table(withNote, oneStory));
    // A word typed is refused.
    QTest::keyClicks(editor, QStringLiteral(" x"));
    // The blank is accepted because white space is not a word, and only the x is turned away, so
    // the text ends in a blank.
    QCOMPARE(editor->toPlainText(), QStringLiteral("The boy walked home. "));
}

void TestParticipantGuard::allowingEditsForTheStoryLiftsIt()
{
    Session session(guardSettings(true));
    openStory(session);
    ResponseEdit *editor = session.responseEdit();
    editor->setFocus();
    // The shortcut goes to the editor, which has the focus, and the checked action proves that it
    // arrived there and switched the permission on.
    QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(session.widget<QAction>("actionAllowEditingParticipantText")->isChecked());
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(readFile(m_path),
             table(withNote, withResponse(oneStory, 0, QStringLiteral("The boy walked home"))));

    // Only for that story.
    session.clickStory(1);
    // Going to another story takes the permission back. The editor is the same widget, now holding
    // the second response, so the x typed next is refused.
    QVERIFY(!session.widget<QAction>("actionAllowEditingParticipantText")->isChecked());
    Session::typeAtEnd(editor, QStringLiteral("x"));
    QCOMPARE(editor->toPlainText(), QStringLiteral("Rain."));
}

void TestParticipantGuard::codesTypedWrongPassTheGuard_data()
{
    QTest::addColumn<QString>("typed");
    // Only aff1 is legal in these settings, so ach9 is unknown in every state of its typing. The
    // second row puts a legal code behind an unknown one.
    QTest::newRow("a typo") << " =ach9";
    QTest::newRow("a code not in the settings") << " =pow2 =aff1";
}

// A code the settings do not know is the scorer's, as a legal one: typed in
// full, not reported as changed words.
void TestParticipantGuard::codesTypedWrongPassTheGuard()
{
    QFETCH(QString, typed);
    Session session(guardSettings(true));
    openStory(session);
    Session::typeAtEnd(session.responseEdit(), typed);
    QCOMPARE(
        readFile(m_path),
        table(withNote, withResponse(oneStory, 0, QStringLiteral("The boy walked home.") + typed)));
    // Three places could report a change, and all have to stay silent: the label, the story's
    // tooltip, and the status bar, where a refused key would have left its message.
    QVERIFY(!session.widget<QLabel>("labelWordsChanged")->isVisible());
    QCOMPARE(session.storyList()->item(0)->toolTip(), QString());
    QCOMPARE(session.widget<QStatusBar>("statusBar")->currentMessage(), QString());
}

// Only while the text is protected: the code start cannot be part of a word then.
void TestParticipantGuard::aCodeTypedOnAWordGetsABlank()
{
    for (const bool protect : {true, false}) {
        // Each pass needs the unedited file again. The Session of the pass before has ended with
        // its block, so the folder can be replaced.
        init();
        Session session(guardSettings(protect));
        openStory(session);
        ResponseEdit *editor = session.responseEdit();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Home);
        // Seven steps from the start put the cursor right behind "The boy", with no blank between
        // the word and the code to come.
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(editor, Qt::Key_Right);
        QTest::keyClicks(editor, QStringLiteral("=aff1"));
        const QString response = protect ? QStringLiteral("The boy =aff1 walked home.")
                                         : QStringLiteral("The boy=aff1 walked home.");
        QCOMPARE(editor->toPlainText(), response);
        // From position 7 the five characters of =aff1 lead to 12; with the guard on, the inserted
        // blank makes it 13. The cursor has to stay behind the code, or further typing would land
        // inside it.
        QCOMPARE(editor->textCursor().position(), protect ? 13 : 12);
        QCOMPARE(readFile(m_path), table(withNote, withResponse(oneStory, 0, response)));
    }
}

void TestParticipantGuard::changedWordsAreMarked()
{
    // The guard is off, since with it on the word typed below would be refused and nothing could
    // be marked.
    Session session(guardSettings());
    openStory(session);
    auto *label = session.widget<QLabel>("labelWordsChanged");
    auto *button = session.widget<QPushButton>("buttonShowChanges");
    QVERIFY(!label->isVisible());
    // A code alone changes no words, so neither the label nor the tooltip may react to it; the
    // word typed next has to trigger both.
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" =aff1"));
    QVERIFY(!label->isVisible());
    QCOMPARE(session.storyList()->item(0)->toolTip(), QString());
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" Later"));
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Participant's words changed"));
    QVERIFY(
        session.storyList()->item(0)->toolTip().contains(QStringLiteral("participant's words")));
    QCOMPARE(session.storyList()->item(1)->toolTip(), QString());

    // A note keeps its mark beside the warning.
    const auto picture = [](const QIcon &icon) {
        // Icons cannot be compared with each other, so they are drawn at one fixed size and
        // compared pixel by pixel.
        return icon.pixmap(16).toImage();
    };
    const QImage warning = picture(session.storyList()->item(0)->icon());
    QCOMPARE(warning, picture(QIcon(QStringLiteral(":/new/Icons/words_changed.png"))));
    Session::typeAtEnd(session.noteEdit(), QStringLiteral("ask"));
    const QImage warningWithNote = picture(session.storyList()->item(0)->icon());
    // The icon has to differ from the plain warning and from the plain seen4.png, so neither mark
    // may simply replace the other.
    QVERIFY(warningWithNote != warning);
    QVERIFY(warningWithNote != picture(QIcon(QStringLiteral(":/new/Icons/seen4.png"))));

    // Show changes opens on the response's original.
    QStringList shown;
    // Queued before the click, because the modal dialog keeps mouseClick from returning until it
    // is closed; the lambda runs in the dialog's own event loop. If no dialog is open, shown stays
    // empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<StoryHistoryDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Nothing is selected here: the version read is the one the dialog has made current when
        // it opens.
        const QTreeWidgetItem *version =
            dialog->findChild<QTreeWidget *>(QStringLiteral("versionList"))->currentItem();
        shown = QStringList{version->text(1), version->text(2), version->text(3)};
        dialog->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(shown, (QStringList{"response", "original", "The boy walked home."}));

    // Known again after the subject is shown anew.
    session.clickStory(1);
    session.clickStory(0);
    QVERIFY(label->isVisible());
}

// The subject shown is marked as its words change; after a restart, a subject
// not shown yet is marked from its journal when its row is drawn.
void TestParticipantGuard::subjectRowsAreMarked()
{
    const QString path = SubjectListTesting::writeFile(
        m_files->filePath(QStringLiteral("two.dat")),
        table(withNote, extended({row(QStringLiteral("1"), QStringLiteral("story1"),
                                      QStringLiteral("The boy walked home.")),
                                  row(QStringLiteral("2"), QStringLiteral("story1"),
                                      QStringLiteral("Rain."))})));
    // Returns the mark of a row and insists that its tooltip agrees. The mismatch ends the run
    // with qFatal because QVERIFY returns without a value, which a lambda returning bool does not
    // allow.
    const auto marked = [](Session &session, int row) {
        const QModelIndex index = session.dataView()->model()->index(row, 0);
        const bool changed = index.data(DataModel::WordsChangedRole).toBool();
        if (changed != index.data(Qt::ToolTipRole).toString().contains("participant's words"))
            qFatal("the tooltip does not follow the mark");
        return changed;
    };
    {
        // The block ends this Session before the next one starts, which stands for closing and
        // restarting the program on the same file.
        Session session;
        session.drop({path});
        QVERIFY(!marked(session, 0));
        session.clickSubject(0);
        session.clickStory(0);
        Session::typeAtEnd(session.responseEdit(), QStringLiteral(" Later"));
        QVERIFY(marked(session, 0));
        QVERIFY(!marked(session, 1));
        // Six presses remove the blank and "Later". The mark has to go with them, as it tells
        // whether the words differ from the original, not whether they were ever touched.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(session.responseEdit(), Qt::Key_Backspace);
        QVERIFY(!marked(session, 0));
        Session::typeAtEnd(session.responseEdit(), QStringLiteral(" Later"));
    }
    Session session;
    // No subject is clicked in this Session, so the mark cannot come from a subject already shown.
    session.drop({path});
    QVERIFY(marked(session, 0));
    QVERIFY(!marked(session, 1));
}

QTEST_MAIN(TestParticipantGuard)
#include "tst_participantguard.moc"
