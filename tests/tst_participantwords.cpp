/*
 * Checks, without a window, how codes are told apart from the participant's own words and how two
 * texts are compared word by word. For each test init writes a code syntax and legal codes to
 * settings in a temporary folder; the tests then take a SettingsSnapshot of them and build
 * ParticipantWords from it, so changed settings need a new snapshot to take effect. The matching
 * questions also take a MatchDeadline, and their answer is empty when the time runs out. The word
 * difference stands apart and uses neither settings nor a deadline.
 */
#include "core/coding/participantwords.h"
#include "core/coding/settingssnapshot.h"
#include "core/data/matchdeadline.h"
#include "core/history/worddiff.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "matchlimittesting.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A response's participant words (codes of the settings removed, white space
// collapsed), which edits keep them, and the word difference of two texts.
class TestParticipantWords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void wordsAreTheResponseWithoutCodes_data();
    void wordsAreTheResponseWithoutCodes();
    void editsOfCodesAndBlanksKeepTheWords_data();
    void editsOfCodesAndBlanksKeepTheWords();
    void slowCodeSyntaxGivesNoAnswer();
    void wordDifference();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after the folder that holds its file, so that it is destroyed first even without
    // cleanup, which keeps the same order.
    std::unique_ptr<AppSettings> m_settings;
};

void TestParticipantWords::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Created before the first use of appSettings() below, so that the values go into the
    // temporary file.
    m_settings = std::make_unique<AppSettings>(m_dir->filePath(QStringLiteral("settings.ini")));
    appSettings()->setValue(SettingsKeys::codeSyntax, QStringLiteral("=[code]"));
    // Two groups of codes, with a blank between the codes of one group. Codes such as pow1 and
    // ach9 are left out on purpose, for the rows on unknown codes.
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("aff1 aff2"));
    appSettings()->setValue(SettingsKeys::legalCodes(1), QStringLiteral("ach1"));
}

void TestParticipantWords::cleanup()
{
    m_settings.reset();
    m_dir.reset();
}

void TestParticipantWords::wordsAreTheResponseWithoutCodes_data()
{
    QTest::addColumn<QString>("response");
    QTest::addColumn<QString>("words");
    QTest::newRow("no codes") << "The boy  walked home."
                              << "The boy walked home.";
    QTest::newRow("codes between words") << "=aff1 The boy =ach1 walked =aff2"
                                         << "The boy walked";
    // Only the code goes, and the blank behind it still parts the words; no blank is needed before
    // the code.
    QTest::newRow("code on a word") << "Fenster=aff1 zu"
                                    << "Fenster zu";
    // Whatever has the form of a code is taken out, legal or not, so a code missing from the
    // settings does not count as the participant's word.
    QTest::newRow("not a legal code") << "The =pow1 boy"
                                      << "The boy";
    // The unknown code ends before the full stop, which remains. As the blank in front of the code
    // remains too, the full stop stands alone.
    QTest::newRow("a typo of a code") << "=aff12 boy =ach9. Home"
                                      << "boy . Home";
    QTest::newRow("a code on a word") << "The boxer=pow2 sits"
                                      << "The boxer sits";
    // A lone = goes when a blank or the end of the text follows, but stays when a full stop does:
    // "=." is kept as a word.
    QTest::newRow("the code start alone") << "a = b =. c ="
                                          << "a b =. c";
}

void TestParticipantWords::wordsAreTheResponseWithoutCodes()
{
    QFETCH(QString, response);
    QFETCH(QString, words);
    // An empty answer equals no string, so a search that was given up would fail the row and not
    // pass for a response without words.
    QCOMPARE(ParticipantWords(SettingsSnapshot::fromSettings()).of(response, MatchDeadline()),
             words);
}

void TestParticipantWords::editsOfCodesAndBlanksKeepTheWords_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("keeps");
    QTest::newRow("code added") << "The boy walked."
                                << "The boy =aff1 walked." << true;
    // This row and the next follow a code as it is typed. Each key is an edit of its own, so the
    // unfinished forms = and =af have to count as no change too.
    QTest::newRow("code typed: =") << "The boy walked."
                                   << "The boy = walked." << true;
    QTest::newRow("code typed: =af") << "The boy = walked."
                                     << "The boy =af walked." << true;
    QTest::newRow("code typed on a word") << "The boy"
                                          << "The boy=a" << true;
    QTest::newRow("code typed: a typo") << "The boy =ach walked."
                                        << "The boy =ach9 walked." << true;
    QTest::newRow("code removed") << "The =aff1 boy"
                                  << "The  boy" << true;
    // The place of a code among the words does not matter, only the words and their order.
    QTest::newRow("code moved") << "=aff1 The boy"
                                << "The boy =aff1" << true;
    QTest::newRow("blank added") << "The boy"
                                 << "The  boy " << true;
    QTest::newRow("letter deleted") << "The boy walked."
                                    << "The bo walked." << false;
    QTest::newRow("word deleted") << "The boy walked."
                                  << "The walked." << false;
    // No letter is lost here, yet the words change: blanks may be added or doubled, but the one
    // that parts two words may not go.
    QTest::newRow("words joined") << "The boy"
                                  << "Theboy" << false;
    QTest::newRow("word typed") << "The boy"
                                << "The big boy" << false;
    QTest::newRow("sentence deleted") << "One. Two."
                                      << "Two." << false;
}

void TestParticipantWords::editsOfCodesAndBlanksKeepTheWords()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, keeps);
    QCOMPARE(ParticipantWords(SettingsSnapshot::fromSettings())
                 .editKeepsWords(before, after, MatchDeadline()),
             keeps);
}

// Each search of this syntax tries the run of a's from every place in it:
// hundreds of times the limit, so the deadline passes at the first.
void TestParticipantWords::slowCodeSyntaxGivesNoAnswer()
{
    // A run of a's can be split into single and double a's in very many ways, and the matcher
    // tries them before it gives up at a place.
    appSettings()->setValue(SettingsKeys::codeSyntax, QStringLiteral("(a|aa)+[code]"));
    QString response;
    // Each round adds 2400 a's and 8 further characters, 12040 in all. The y stops the run from
    // leading to a code, while "aaff1" behind it does match the syntax.
    for (int i = 0; i < 5; ++i)
        response += QString(2400, QLatin1Char('a')) + QStringLiteral("y aaff1 ");
    const ParticipantWords words(SettingsSnapshot::fromSettings());
    // The calls share one deadline, which is not renewed between them.
    const MatchDeadline deadline(MatchLimitForTest::ms);
    QCOMPARE(words.of(response, deadline), std::nullopt);
    // The added " x" makes the texts unequal, so they have to be searched. The empty answer means
    // unknown, and a caller must not read it as changed or unchanged.
    QCOMPARE(words.differ(response, response + QStringLiteral(" x"), deadline), std::nullopt);
    QCOMPARE(words.editKeepsWords(response, response + QStringLiteral(" x"), deadline),
             std::nullopt);
    // The same text needs no matching.
    QCOMPARE(words.differ(response, response, deadline), false);
    QVERIFY(MatchLimitForTest::searchesGivenUpEnd());
}

void TestParticipantWords::wordDifference()
{
    using WordDiff::Part;
    // A replaced word comes as the removed one followed by the added one. Codes are not taken out
    // here: =aff1 is an added word like others, and blanks appear in no part.
    const QList<Part> expected = {{Part::Kept, "The"},    {Part::Removed, "boy"},
                                  {Part::Added, "girl"},  {Part::Kept, "walked"},
                                  {Part::Added, "=aff1"}, {Part::Kept, "home."}};
    QCOMPARE(WordDiff::between(QStringLiteral("The boy walked home."),
                               QStringLiteral("The girl walked =aff1 home.")),
             expected);
    // An empty text contributes no part at all, not a part with an empty word, so each of these
    // lists has a single entry.
    QCOMPARE(WordDiff::between(QString(), QStringLiteral("a")), (QList<Part>{{Part::Added, "a"}}));
    QCOMPARE(WordDiff::between(QStringLiteral("a"), QString()),
             (QList<Part>{{Part::Removed, "a"}}));
}

QTEST_GUILESS_MAIN(TestParticipantWords)
#include "tst_participantwords.moc"
