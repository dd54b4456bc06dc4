/*
 * Drives the coding window with key presses and mouse clicks and checks its codes panel: the
 * buttons that insert codes, the counts for story and subject, the Info box and the underlines in
 * the response. Each test opens a Session with its settings, drops a data file and clicks a
 * subject and a story. It then reads widgets found by object name, the editor's formats or the
 * saved file. The two slow tests use a syntax that takes very long to match, to see what is shown
 * once the time limit is reached.
 */
#include "codingwindowtesting.h"
#include "core/settings/settingskeys.h"
#include "gui/subjects/datamodel.h"
#include "matchlimittesting.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

using namespace CodingWindowTesting;

namespace {

// Affiliation (two codes) and achievement (one code, a name of its own).
QMap<QString, QVariant> motiveSettings(const QString &syntax = QStringLiteral("=[code]"))
{
    // Group 1 is left without codes on purpose of the numbering: buttons count codes, not groups,
    // so aff1, aff2 and ach1 are buttons 0, 1 and 2 while ach1 belongs to group 2.
    return {
        {SettingsKeys::codeSyntax.key, syntax},
        {SettingsKeys::legalCodes(0).key, QStringLiteral("aff1 aff2")},
        {SettingsKeys::legalCodes(2).key, QStringLiteral("ach1")},
        {SettingsKeys::groupName(2).key, QStringLiteral("Achievement")},
        {SettingsKeys::codeColor(2).key, QStringLiteral("#0000ff")},
    };
}

// Just story1 holds a code. With story2 shown, the story count of =aff1 therefore starts at 0 and
// the subject count at 1.
const QList<QStringList> twoStories = {
    row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("Won =aff1 here")),
    row(QStringLiteral("1"), QStringLiteral("story2"), QStringLiteral("He wins")),
};

// Looks at the first block alone, so the response must be a single paragraph. There a position in
// the plain text is also the position in the block.
bool hasUnderlineAt(const QTextEdit *editor, int position, QTextCharFormat::UnderlineStyle style)
{
    // A syntax highlighter puts its formats on the block's layout and leaves the document's own
    // character formats as they are, so the marks have to be read here.
    const QList<QTextLayout::FormatRange> ranges =
        editor->document()->firstBlock().layout()->formats();
    // A range ends before start + length: one with start 8 and length 5 covers positions 8 to 12.
    return std::any_of(ranges.cbegin(), ranges.cend(), [&](const QTextLayout::FormatRange &range) {
        return range.start <= position && position < range.start + range.length &&
               range.format.underlineStyle() == style;
    });
}

} // namespace

class TestCodesPanel : public QObject
{
    Q_OBJECT

private slots:
    void listsCodesUnderGroupNames();
    void clickInsertsAtTheCursor();
    void altNumberInserts();
    void countsFollowTyping();
    void unknownCodesAreMarkedAndListed();
    // Neither the Info box nor the marks change while a legal code is typed,
    // and the response below the Info box stays where it is.
    void typingACodeKeepsTheResponseInPlace();
    void ruleBreaksAreMarkedAndListed();
    void otherSyntax();
    void syntaxWithoutCodeTurnsChecksOff_data();
    void syntaxWithoutCodeTurnsChecksOff();
    void slowSyntaxStopsAtTheTimeLimit();
    void slowOtherStoryLeavesTheSubjectUncounted();

private:
    // Drops the two stories and shows story2.
    static QString showSecondStory(Session &session)
    {
        const QString path = session.dataFile(QStringLiteral("a.iqdat"), twoStories);
        session.drop({path});
        // The subject has to be clicked before the story, since the story list shows the stories
        // of the chosen subject. Both rows count from zero.
        session.clickSubject(0);
        session.clickStory(1);
        // QVERIFY and QCOMPARE leave their function with a plain return, which does not compile in
        // one that returns a QString. qFatal ends the whole run instead.
        if (session.currentStoryLabel() != QStringLiteral("story2"))
            qFatal("story2 is not shown");
        return path;
    }

    // Null when there is no button with this number; tests use that to check that a code has none.
    static QToolButton *codeButton(Session &session, int index)
    {
        // The byte array made by toLatin1() lives until the end of the full expression, so the
        // pointer from constData() holds for the whole call.
        return session.widget<QToolButton>(
            QStringLiteral("codeButton%1").arg(index).toLatin1().constData());
    }

    // The kind is "story" or "subject". Together with the index it gives the label's object name,
    // for example storyCount0 or subjectCount2.
    static QString count(Session &session, const char *kind, int index)
    {
        const QString name = QStringLiteral("%1Count%2").arg(QLatin1String(kind)).arg(index);
        return session.widget<QLabel>(name.toLatin1().constData())->text();
    }

    static QString infoText(Session &session)
    {
        return session.widget<QLabel>("labelInfoCodes")->text();
    }
};

void TestCodesPanel::listsCodesUnderGroupNames()
{
    Session session(motiveSettings());
    showSecondStory(session);

    QStringList headers;
    for (const QLabel *label :
         session.window().findChildren<QLabel *>(QStringLiteral("groupHeader")))
        headers.append(label->text());
    // Groups without codes get no header, so two are found although the second belongs to group 2.
    // The group without a name of its own shows its default name, and the other carries its colour
    // in the label's text.
    QCOMPARE(headers.size(), 2);
    QVERIFY(headers.at(0).contains(QStringLiteral("Group 1")));
    QVERIFY(headers.at(1).contains(QStringLiteral("Achievement")));
    QVERIFY(headers.at(1).contains(QStringLiteral("#0000ff")));

    QCOMPARE(codeButton(session, 0)->text(), QStringLiteral("=aff1"));
    QCOMPARE(codeButton(session, 1)->text(), QStringLiteral("=aff2"));
    QCOMPARE(codeButton(session, 2)->text(), QStringLiteral("=ach1"));
    QCOMPARE(codeButton(session, 2)->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    // The shortcut counts from one, so button 2 goes with Alt+3.
    QVERIFY(codeButton(session, 2)->toolTip().contains(QStringLiteral("Alt+3")));
    QVERIFY(!codeButton(session, 3));
}

void TestCodesPanel::clickInsertsAtTheCursor()
{
    Session session(motiveSettings());
    const QString path = showSecondStory(session);

    ResponseEdit *editor = session.responseEdit();
    editor->setFocus();
    // The cursor stands after "wins", so the click has to put a blank before the code to keep it
    // apart from the word.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::mouseClick(codeButton(session, 2), Qt::LeftButton);
    QCOMPARE(editor->toPlainText(), QStringLiteral("He wins =ach1"));
    QVERIFY(editor->hasFocus());

    // After a blank no other blank; at the start none.
    QTest::keyClick(editor, Qt::Key_Space);
    QTest::mouseClick(codeButton(session, 0), Qt::LeftButton);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::mouseClick(codeButton(session, 1), Qt::LeftButton);
    // At the start the code goes directly before "He": a blank is added in front of a code when
    // needed, but none behind it.
    QCOMPARE(editor->toPlainText(), QStringLiteral("=aff2He wins =ach1 =aff1"));

    // Saved as typing saves: the file holds the new response and nothing else changed.
    QCOMPARE(readFile(path),
             table(withNote,
                   extended({twoStories.at(0), row(QStringLiteral("1"), QStringLiteral("story2"),
                                                   QStringLiteral("=aff2He wins =ach1 =aff1"))})));
}

void TestCodesPanel::altNumberInserts()
{
    Session session(motiveSettings());
    showSecondStory(session);
    // The typed full stop shows that the blank is added after punctuation as well as after a
    // letter.
    Session::typeAtEnd(session.responseEdit(), QStringLiteral("."));
    QTest::keyClick(session.responseEdit(), Qt::Key_3, Qt::AltModifier);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("He wins. =ach1"));
    // Alt+4 stands for no code.
    QTest::keyClick(session.responseEdit(), Qt::Key_4, Qt::AltModifier);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("He wins. =ach1"));
}

void TestCodesPanel::countsFollowTyping()
{
    Session session(motiveSettings());
    showSecondStory(session);
    QCOMPARE(count(session, "story", 0), QStringLiteral("0"));
    QCOMPARE(count(session, "subject", 0), QStringLiteral("1"));

    // The new code raises both numbers, as the subject count takes in the text being typed and the
    // code already in story1.
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" =aff1"));
    QCOMPARE(count(session, "story", 0), QStringLiteral("1"));
    QCOMPARE(count(session, "subject", 0), QStringLiteral("2"));
    // The x turns the code into =aff1x. No word boundary follows the 1 any more, so both counts
    // fall back by one.
    QTest::keyClicks(session.responseEdit(), QStringLiteral("x"));
    QCOMPARE(count(session, "story", 0), QStringLiteral("0"));
    QCOMPARE(count(session, "subject", 0), QStringLiteral("1"));

    session.clickStory(0);
    // story1 has its own =aff1. The subject total stays at 1, because it covers both stories
    // whichever of them is shown.
    QCOMPARE(count(session, "story", 0), QStringLiteral("1"));
    QCOMPARE(count(session, "subject", 0), QStringLiteral("1"));
    QCOMPARE(count(session, "subject", 2), QStringLiteral("0"));
}

void TestCodesPanel::unknownCodesAreMarkedAndListed()
{
    Session session(motiveSettings());
    showSecondStory(session);
    QCOMPARE(infoText(session), QString());

    // =ach9 is typed twice but listed once, in the place of its first use. =Ach1 is unknown
    // because case matters.
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" =ach1 =ach9 =Ach1 =ach9"));
    QCOMPARE(infoText(session), QStringLiteral("Unknown codes: =ach9, =Ach1"));
    const QString text = session.responseEdit()->toPlainText();
    QVERIFY(hasUnderlineAt(session.responseEdit(), text.indexOf(QStringLiteral("=ach9")),
                           QTextCharFormat::WaveUnderline));
    // indexOf is case-sensitive as well, so it finds the legal =ach1 and not =Ach1.
    QVERIFY(!hasUnderlineAt(session.responseEdit(), text.indexOf(QStringLiteral("=ach1")),
                            QTextCharFormat::WaveUnderline));
}

void TestCodesPanel::typingACodeKeepsTheResponseInPlace()
{
    Session session(motiveSettings());
    showSecondStory(session);
    ResponseEdit *editor = session.responseEdit();
    const QModelIndex subjectRow = session.dataView()->model()->index(0, 0);
    // Gives the editor's top edge in window coordinates, so that a change of height in anything
    // above it shows up as a different number.
    const auto top = [&session, editor] {
        // Whatever layout the keys asked for is done before measuring.
        QCoreApplication::processEvents();
        // Handling the first round of events can post new layout requests, and the second round
        // takes care of those.
        QCoreApplication::processEvents();
        return editor->mapTo(&session.window(), QPoint(0, 0)).y();
    };
    const int before = top();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End);
    // On the way to =ach1 the text ends in "=", "=a", "=ac" and "=ach", none of them a legal code.
    // As the cursor still stands at the end of it, nothing may be reported or moved yet.
    for (const QChar key : QStringLiteral(" =ach1")) {
        QTest::keyClicks(editor, key);
        QCOMPARE(top(), before);
        QCOMPARE(infoText(session), QString());
        QCOMPARE(session.storyList()->item(1)->toolTip(), QString());
        // An unfinished code must not pass for a change of the participant's words either, in the
        // story list or in the subject's row.
        QVERIFY(!subjectRow.data(DataModel::WordsChangedRole).toBool());
    }
    // A code left unfinished is reported once the cursor leaves it.
    QTest::keyClicks(editor, QStringLiteral(" =af"));
    QCOMPARE(infoText(session), QString());
    // Home takes the cursor away from =af without changing the text, so the report comes from the
    // cursor's move alone.
    QTest::keyClick(editor, Qt::Key_Home);
    QCOMPARE(infoText(session), QStringLiteral("Unknown codes: =af"));
    QCOMPARE(top(), before);
    // The line of changed words has its place kept.
    QTest::keyClick(editor, Qt::Key_End);
    // "Later" is a plain word and not a code, so the label for changed words appears. The editor's
    // top must still be where it was before the first key.
    QTest::keyClicks(editor, QStringLiteral(" Later"));
    QVERIFY(session.widget<QLabel>("labelWordsChanged")->isVisible());
    QCOMPARE(top(), before);
}

void TestCodesPanel::ruleBreaksAreMarkedAndListed()
{
    QMap<QString, QVariant> settings = motiveSettings();
    settings.insert(SettingsKeys::sentenceRule.key, QStringLiteral("secondSentence"));
    Session session(settings);
    showSecondStory(session);

    // aff1 and aff2 are in one group. The first =aff1 is allowed, =aff2 repeats the group in
    // sentence 1, and the =aff1 after "Again" repeats it in the sentence that follows.
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" =aff1 =aff2. Again =aff1."));
    QCOMPARE(infoText(session), QStringLiteral("Group again in the sentence: =aff2 (sentence 1)\n"
                                               "Group again in the next sentence: =aff1 "
                                               "(sentence 2)"));
    const QString text = session.responseEdit()->toPlainText();
    // Rule breaks get a dotted line, while unknown codes get a wavy one.
    QVERIFY(hasUnderlineAt(session.responseEdit(), text.indexOf(QStringLiteral("=aff2")),
                           QTextCharFormat::DotLine));
    // The text has =aff1 twice: lastIndexOf picks the one in sentence 2, which breaks the rule,
    // and indexOf below picks the first, which must stay unmarked.
    QVERIFY(hasUnderlineAt(session.responseEdit(), text.lastIndexOf(QStringLiteral("=aff1")),
                           QTextCharFormat::DotLine));
    QVERIFY(!hasUnderlineAt(session.responseEdit(), text.indexOf(QStringLiteral("=aff1")),
                            QTextCharFormat::DotLine));
}

void TestCodesPanel::otherSyntax()
{
    Session session(motiveSettings(QStringLiteral("\\#[code]")));
    showSecondStory(session);
    QCOMPARE(codeButton(session, 2)->text(), QStringLiteral("#ach1"));
    // #xx fits the syntax but is no legal code. =ach9 does not begin with # and so is ordinary
    // text here, which is not reported.
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" #ach1 #xx =ach9"));
    QCOMPARE(count(session, "story", 2), QStringLiteral("1"));
    QCOMPARE(infoText(session), QStringLiteral("Unknown codes: #xx"));
}

void TestCodesPanel::syntaxWithoutCodeTurnsChecksOff_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QString>("message");
    // Two ways to have no usable syntax: one lacks the place for the code, the other has an
    // unclosed bracket and cannot be compiled as a pattern.
    QTest::newRow("no [code]") << QStringLiteral("=code") << QStringLiteral("has no [code]");
    QTest::newRow("no valid pattern")
        << QStringLiteral("=([code]") << QStringLiteral("is not a valid pattern");
}

void TestCodesPanel::syntaxWithoutCodeTurnsChecksOff()
{
    QFETCH(QString, syntax);
    QFETCH(QString, message);
    Session session(motiveSettings(syntax));
    showSecondStory(session);
    QVERIFY(!codeButton(session, 0));
    // isHidden() tells whether the note itself was hidden, whatever the state of the widgets
    // around it.
    QVERIFY(!session.widget<QLabel>("codesPanelNote")->isHidden());
    QVERIFY(infoText(session).contains(message));
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" =aff1 =aff1"));
    // With a usable syntax Alt+1 would insert the first code. Here the typed text must stay as it
    // is, and the completer's popup must stay closed.
    QTest::keyClick(session.responseEdit(), Qt::Key_1, Qt::AltModifier);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("He wins =aff1 =aff1"));
    QVERIFY(infoText(session).contains(message));
    QVERIFY(!session.responseEdit()->findChild<QCompleter *>()->popup()->isVisible());
}

// Each search fails over a long run of letters before it finds the next code;
// all searches together would take far longer than the limit.
void TestCodesPanel::slowSyntaxStopsAtTheTimeLimit()
{
    // Declared before the Session so that it is destroyed after it, and the limit holds for as
    // long as the window exists.
    const MatchLimitForTest limit;
    // A run of letters a can be split into "a" and "aa" in a huge number of ways, and a search
    // that fails may try very many of them before it gives up.
    Session session(motiveSettings(QStringLiteral("(a|aa)+[code]")));
    QString response;
    // Each piece has 1500 letters a, a "y" that ends the run without a code, and then a real code:
    // aaff1 is one "a" from the syntax followed by aff1. Forty pieces of 1508 characters make
    // 60320.
    for (int i = 0; i < 40; ++i)
        response += QString(1500, QLatin1Char('a')) + QStringLiteral("y aaff1 ");
    const QString path = session.dataFile(
        QStringLiteral("a.iqdat"), {row(QStringLiteral("1"), QStringLiteral("story1"), response)});
    session.drop({path});
    session.clickSubject(0);
    session.clickStory(0);
    QVERIFY2(infoText(session).startsWith(
                 QStringLiteral("Matching the codes of this story took too long and stopped "
                                "after %1 s: its codes are not all marked, checked or counted.")
                     .arg(MatchLimitForTest::seconds())),
             qPrintable(infoText(session)));
    // The words are counted without the codes, so when the codes are not all known the label shows
    // a question mark and no number.
    QCOMPARE(session.widget<QLabel>("labelInfoWordCount")->text(), QStringLiteral("?"));
    // Opening a story that cannot be fully matched must leave its response in the file as it was.
    QCOMPARE(
        readFile(path),
        table(withNote, extended({row(QStringLiteral("1"), QStringLiteral("story1"), response)})));
    QVERIFY(MatchLimitForTest::searchesGivenUpEnd());
}

// The story shown is quick to match; the subject's other story is not, so
// its counts would be those of part of the subject.
void TestCodesPanel::slowOtherStoryLeavesTheSubjectUncounted()
{
    const MatchLimitForTest limit;
    Session session(motiveSettings(QStringLiteral("(a|aa)+[code]")));
    QString slow;
    // Eight pieces of 1208 characters, 9664 in all, make story2 slow, while "He won aach1." in
    // story1 has just one short run to try.
    for (int i = 0; i < 8; ++i)
        slow += QString(1200, QLatin1Char('a')) + QStringLiteral("y aaff1 ");
    const QList<QStringList> rows = {
        row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("He won aach1.")),
        row(QStringLiteral("1"), QStringLiteral("story2"), slow)};
    const QString path = session.dataFile(QStringLiteral("a.iqdat"), rows);
    session.drop({path});
    session.clickSubject(0);
    session.clickStory(0);
    // The message names the story by its number in the subject and its trial code. The path is
    // compared with native separators, which are backslashes on Windows.
    QVERIFY2(infoText(session).startsWith(
                 QStringLiteral("The codes of the other stories of this subject are not counted: "
                                "Matching story 2 (story2) of subject 1 in ") +
                 QDir::toNativeSeparators(path) +
                 QStringLiteral(" took longer than %1 s").arg(MatchLimitForTest::seconds())),
             qPrintable(infoText(session)));
    // "aach1" is the code in the syntax: "He won" is left.
    QCOMPARE(session.widget<QLabel>("labelInfoWordCount")->text(), QStringLiteral("2"));
    QCOMPARE(readFile(path), table(withNote, extended(rows)));
    QVERIFY(MatchLimitForTest::searchesGivenUpEnd());
}

// QTEST_MAIN creates a QApplication, which the window's widgets cannot do without.
QTEST_MAIN(TestCodesPanel)
#include "tst_codespanel.moc"
