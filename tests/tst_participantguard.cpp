#include "codingwindowtesting.h"
#include "core/settings/settingskeys.h"
#include "gui/history/storyhistorydialog.h"
#include "gui/subjects/datamodel.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>

using namespace CodingWindowTesting;

namespace {

const QList<QStringList> oneStory = extended({
    row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("The boy walked home.")),
    row(QStringLiteral("1"), QStringLiteral("story2"), QStringLiteral("Rain.")),
});

// The window takes the settings at its start: the code of the tests, and
// the guard when protect is set.
QMap<QString, QVariant> guardSettings(bool protect = false)
{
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
    void changedWordsAreMarked();
    void subjectRowsAreMarked();

private:
    void openStory(Session &session);

    std::unique_ptr<QTemporaryDir> m_files;
    QString m_path;
};

void TestParticipantGuard::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestParticipantGuard::init()
{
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
    appSettings()->sync();
    QVERIFY(!appSettings()->contains(SettingsKeys::protectParticipantText));
    QVERIFY(!readFile(appSettings()->fileName()).contains("protectParticipantText"));
    ResponseEdit *editor = session.responseEdit();
    editor->setFocus();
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
    QCOMPARE(editor->textCursor().position(), 20);
    QCOMPARE(readFile(m_path), table(withNote, oneStory));
    QVERIFY(session.widget<QStatusBar>("statusBar")
                ->currentMessage()
                .startsWith(QStringLiteral("The participant's text is protected")));

    // A code typed character by character, then removed again.
    QTest::keyClicks(editor, QStringLiteral(" =aff1"));
    QCOMPARE(
        readFile(m_path),
        table(withNote, withResponse(oneStory, 0, QStringLiteral("The boy walked home. =aff1"))));
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(readFile(m_path), table(withNote, oneStory));
    // A word typed is refused.
    QTest::keyClicks(editor, QStringLiteral(" x"));
    QCOMPARE(editor->toPlainText(), QStringLiteral("The boy walked home. "));
}

void TestParticipantGuard::allowingEditsForTheStoryLiftsIt()
{
    Session session(guardSettings(true));
    openStory(session);
    ResponseEdit *editor = session.responseEdit();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(session.widget<QAction>("actionAllowEditingParticipantText")->isChecked());
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(readFile(m_path),
             table(withNote, withResponse(oneStory, 0, QStringLiteral("The boy walked home"))));

    // Only for that story.
    session.clickStory(1);
    QVERIFY(!session.widget<QAction>("actionAllowEditingParticipantText")->isChecked());
    Session::typeAtEnd(editor, QStringLiteral("x"));
    QCOMPARE(editor->toPlainText(), QStringLiteral("Rain."));
}

void TestParticipantGuard::changedWordsAreMarked()
{
    Session session(guardSettings());
    openStory(session);
    auto *label = session.widget<QLabel>("labelWordsChanged");
    auto *button = session.widget<QPushButton>("buttonShowChanges");
    QVERIFY(!label->isVisible());
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" =aff1"));
    QVERIFY(!label->isVisible());
    QCOMPARE(session.storyList()->item(0)->toolTip(), QString());
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" Later"));
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Participant's words changed"));
    QVERIFY(
        session.storyList()->item(0)->toolTip().contains(QStringLiteral("participant's words")));
    QCOMPARE(session.storyList()->item(1)->toolTip(), QString());

    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<StoryHistoryDialog *>(QApplication::activeModalWidget());
        opened = dialog;
        if (dialog)
            dialog->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(opened);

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
    const auto marked = [](Session &session, int row) {
        const QModelIndex index = session.dataView()->model()->index(row, 0);
        const bool changed = index.data(DataModel::WordsChangedRole).toBool();
        if (changed != index.data(Qt::ToolTipRole).toString().contains("participant's words"))
            qFatal("the tooltip does not follow the mark");
        return changed;
    };
    {
        Session session;
        session.drop({path});
        QVERIFY(!marked(session, 0));
        session.clickSubject(0);
        session.clickStory(0);
        Session::typeAtEnd(session.responseEdit(), QStringLiteral(" Later"));
        QVERIFY(marked(session, 0));
        QVERIFY(!marked(session, 1));
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(session.responseEdit(), Qt::Key_Backspace);
        QVERIFY(!marked(session, 0));
        Session::typeAtEnd(session.responseEdit(), QStringLiteral(" Later"));
    }
    Session session;
    session.drop({path});
    QVERIFY(marked(session, 0));
    QVERIFY(!marked(session, 1));
}

QTEST_MAIN(TestParticipantGuard)
#include "tst_participantguard.moc"
