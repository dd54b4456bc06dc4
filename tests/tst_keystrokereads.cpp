#include "codingwindowtesting.h"
#include "core/data/userpattern.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "gui/subjects/datamodel.h"

#include <QLineEdit>
#include <QStandardPaths>

using namespace CodingWindowTesting;

// Typing into the response of a story reads no setting and compiles no
// pattern: the window and everything it hands the keystroke to work from
// the settings taken when they last changed. The codes, the participant's
// words guard and a row filter of its own are set, so that every part of the
// typing path that follows a setting is on.
class TestKeystrokeReads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void typingReadsNoSettingAndCompilesNoPattern_data();
    void typingReadsNoSettingAndCompilesNoPattern();
};

void TestKeystrokeReads::typingReadsNoSettingAndCompilesNoPattern_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("search");
    QTest::newRow("words") << QStringLiteral(" and then he ran") << QString();
    QTest::newRow("a code") << QStringLiteral(" =aff1") << QString();
    QTest::newRow("an unknown code") << QStringLiteral(" =xyz9 and more") << QString();
    QTest::newRow("while searching") << QStringLiteral(" and the boy") << QStringLiteral("boy");
}

void TestKeystrokeReads::typingReadsNoSettingAndCompilesNoPattern()
{
    QFETCH(QString, typed);
    QFETCH(QString, search);
    Session session({{SettingsKeys::legalCodes(0).key, QStringLiteral("aff1 aff2")},
                     {SettingsKeys::legalCodes(1).key, QStringLiteral("ach1")},
                     {SettingsKeys::codeColor(1).key, QStringLiteral("#00aa00")},
                     {SettingsKeys::rowFilterRegExp.key, QStringLiteral("^story")},
                     {SettingsKeys::sentenceRule.key, QStringLiteral("secondSentence")},
                     {SettingsKeys::protectParticipantText.key, true}});
    const QString path = session.dataFile(
        QStringLiteral("k.dat"),
        extended({row(QStringLiteral("1"), QStringLiteral("story1"),
                      QStringLiteral("The boy =aff1 walked home. =ach1 He sat.")),
                  row(QStringLiteral("1"), QStringLiteral("story2"), QStringLiteral("Rain.")),
                  row(QStringLiteral("1"), QStringLiteral("practice"), QStringLiteral("x"))}),
        withNote);
    session.drop({path});
    session.clickSubject(0);
    session.clickStory(0);
    QCOMPARE(session.storyLabels(),
             (QStringList{QStringLiteral("story1"), QStringLiteral("story2")}));
    ResponseEdit *editor = session.responseEdit();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    // The guard lets codes through but no new words: the edit must take effect.
    session.window()
        .findChild<QAction *>(QStringLiteral("actionAllowEditingParticipantText"))
        ->trigger();
    if (!search.isEmpty()) {
        QTest::keyClicks(session.widget<QLineEdit>("searchEdit"), search);
        QVERIFY(!session.dataView()->isRowHidden(0));
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    }
    const QString before = editor->toPlainText();

    const quint64 reads = AppSettings::readCount();
    const quint64 compiles = UserPattern::compileCount();
    QTest::keyClicks(editor, typed);
    // What the keystrokes set going: the save, the repaint of the rows.
    session.dataView()->dataModel()->finishSaves();
    QCoreApplication::processEvents();
    QCOMPARE(AppSettings::readCount() - reads, quint64(0));
    QCOMPARE(UserPattern::compileCount() - compiles, quint64(0));

    QCOMPARE(editor->toPlainText(), before + typed);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains((before + typed).toUtf8()));
}

QTEST_MAIN(TestKeystrokeReads)
#include "tst_keystrokereads.moc"
