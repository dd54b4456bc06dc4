/*
 * Checks the score tables built at story, subject and sentence level, along with the settings that
 * change their numbers. A test writes its settings, then calls built(), which turns small
 * in-memory stories into subject records, takes a fresh settings snapshot and runs the builder.
 * Results are compared as text through rowText(), or cell by cell by column index, and the
 * warnings are compared as a whole list. Because the snapshot is taken inside built(), a setting
 * must be written before that call to have an effect. The settings live in a temporary ini file
 * that init() creates and cleanup() removes.
 */
#include "core/coding/matchrun.h"
#include "core/coding/settingssnapshot.h"
#include "core/data/subjectfile.h"
#include "core/scores/scoretablebuilder.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "support/storyfixtures.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

// One row per entry: file name, subject, trialcode, blocknum, response. A
// trialcode that does not match the story filter makes a row that is no story.
using Stories = QList<QStringList>;
using Rows = QList<QStringList>;

// Qt Test calls init() and cleanup() around each data row, not just around each test function,
// while a _data slot runs outside that pair. The _data slots here therefore only fill tables of
// inputs and expectations and leave the settings alone.
class TestScoreTableBuilder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void table_data();
    void table();
    void scoredUnderEachRule_data();
    void scoredUnderEachRule();
    void syntaxThatFindsNoCodes();
    void wordCountMethod_data();
    void wordCountMethod();
    void subjectResidualsAsInR();
    void columnStem_data();
    void columnStem();

private:
    // Holds the ini file behind m_settings. It is declared first so that the settings are also
    // destroyed before their directory when the members are torn down in reverse order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
};

namespace {

using StoryFixtures::records;

// Cells as text the test can spell out: NA for a missing value, numbers with
// up to ten significant digits.
QStringList rowText(const ScoreTable &table, const QVariantList &row)
{
    QStringList cells;
    // The cell index doubles as the index into table.columns, so a row may not have more cells
    // than the table has columns.
    for (qsizetype c = 0; c < row.size(); ++c) {
        const QVariant &cell = row.at(c);
        if (cell.isNull())
            cells << QStringLiteral("NA");
        else if (table.columns.at(c).numeric)
            cells << QString::number(cell.toDouble(), 'g', 10);
        else
            cells << cell.toString();
    }
    return cells;
}

// Builds one table from scratch with the current settings. The caller supplies the list that owns
// the subject records, so they outlive this call; passing the same list again replaces the records
// of the previous build.
ScoreTable built(ScoreLevel level, const Stories &stories, QList<SubjectFile> &keep)
{
    keep = records(stories);
    QList<const SubjectFile *> subjects;
    // The builder gets pointers into keep. Iterating over a const view avoids a detach that would
    // copy the elements, and keep must not be changed between here and the build, or the pointers
    // would dangle.
    for (const SubjectFile &subject : std::as_const(keep))
        subjects << &subject;
    MatchRun run;
    return ScoreTableBuilder(SettingsSnapshot::fromSettings()).build(level, subjects, run);
}

// Each legal code has a raw count column, in the order of the groups, followed by a scored sum and
// a raw total for each group. Other tests read cells by position, for instance 7 for sentences, 12
// and 13 for Affiliation, 14 and 15 for Group_2, so a column added or moved here means changing
// those indexes too.
const QStringList storyColumns = {"file",
                                  "subject",
                                  "trialcode",
                                  "occurrence",
                                  "position",
                                  "blocknum",
                                  "wc",
                                  "sentences",
                                  "aff1",
                                  "aff2",
                                  "ach1",
                                  "pow1",
                                  "Affiliation_sum",
                                  "Affiliation_codes",
                                  "Group_2_sum",
                                  "Group_2_codes",
                                  "Macht_Power_ü_sum",
                                  "Macht_Power_ü_codes"};
// Each group takes five columns, so Affiliation starts at 4 and Group_2 at 9. The residual tests
// rely on 7 and 8 for the two Affiliation residuals and on 12 for the first Group_2 residual.
const QStringList subjectColumns = {"file",
                                    "subject",
                                    "stories",
                                    "wc",
                                    "Affiliation_sum",
                                    "Affiliation_codes",
                                    "Affiliation_per1000",
                                    "Affiliation_resid",
                                    "Affiliation_resid_robust",
                                    "Group_2_sum",
                                    "Group_2_codes",
                                    "Group_2_per1000",
                                    "Group_2_resid",
                                    "Group_2_resid_robust",
                                    "Macht_Power_ü_sum",
                                    "Macht_Power_ü_codes",
                                    "Macht_Power_ü_per1000",
                                    "Macht_Power_ü_resid",
                                    "Macht_Power_ü_resid_robust"};
// Here a group has a single column with its scored codes: Affiliation at 6, Group_2 at 7. The word
// count at 5 is that of the sentence, not of the story.
const QStringList sentenceColumns = {"file", "subject",     "trialcode", "occurrence",   "sentence",
                                     "wc",   "Affiliation", "Group_2",   "Macht_Power_ü"};

const QString fewSubjects = QStringLiteral("The residual columns are empty: the regression on word "
                                           "count needs at least 3 subjects with stories.");
// Expected warning for codes that the scoring rule leaves out. The codes argument is the number of
// raw codes minus the number scored, and stories is the number of stories that contain such codes.
// The rule's name is fixed in the text, so a test under another rule has to replace it.
QString ruleBreaks(int stories, int codes)
{
    return QStringLiteral("Stories with codes against the scoring rule \"oncePerSentence\": %1, "
                          "with %2 such codes. The code columns and the _codes columns count "
                          "them; the _sum columns and the sentence rows do not. check-codes lists "
                          "them.")
        .arg(stories)
        .arg(codes);
}

const QString sameWordCount =
    QStringLiteral("The residual columns are empty: every subject has the same word count, so "
                   "there is no regression on it.");

} // namespace

void TestScoreTableBuilder::init()
{
    // A new directory for each run means an empty ini file, so a rule or word count method set by
    // one test can't reach the next. The settings object must exist before the appSettings() calls
    // below.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<AppSettings>(m_dir->filePath(QStringLiteral("settings.ini")));
    appSettings()->setValue(SettingsKeys::rowFilterField,
                            SettingsKeys::rowFilterField.defaultValue);
    // Only trialcodes that start with "story" count as stories; the "intro" rows in the tests use
    // this to make subjects without any.
    appSettings()->setValue(SettingsKeys::rowFilterRegExp, QStringLiteral("^story"));
    appSettings()->setValue(SettingsKeys::codeSyntax, SettingsKeys::codeSyntax.defaultValue);
    // Group 2 keeps its default name, group 3 has no codes and is left out.
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("aff1 aff2"));
    // Setting indexes start at 0 while the default names start at 1, so index 1 appears as "Group
    // 2". The sentence rule is not set here, and the expected tables rest on its default,
    // oncePerSentence.
    appSettings()->setValue(SettingsKeys::groupName(0), QStringLiteral("Affiliation"));
    appSettings()->setValue(SettingsKeys::legalCodes(1), QStringLiteral("ach1"));
    appSettings()->setValue(SettingsKeys::groupName(2), QStringLiteral("Unused"));
    appSettings()->setValue(SettingsKeys::legalCodes(3), QStringLiteral("pow1"));
    // The slash and the space test the column naming: both become underscores while the ü stays,
    // which gives Macht_Power_ü.
    appSettings()->setValue(SettingsKeys::groupName(3), QStringLiteral("Macht/Power ü"));
}

void TestScoreTableBuilder::cleanup()
{
    // The settings go first because their file lies in the directory that the next line deletes.
    m_settings.reset();
    m_dir.reset();
}

void TestScoreTableBuilder::table_data()
{
    // The five columns must match the QFETCH names and types in table(). Cells are spelled as
    // rowText() writes them, so a missing number is "NA".
    QTest::addColumn<ScoreLevel>("level");
    QTest::addColumn<Stories>("stories");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("warnings");

    // Occurrence counts repeats of a trialcode within a subject, and position counts the subject's
    // stories, so the third story has occurrence 1 and position 3, and subject 2 starts again at
    // 1. The second story has three affiliation codes but scores one, which leaves two against the
    // rule. The empty story still gets a row of zeros.
    QTest::newRow("story: stories sharing a trialcode are all counted")
        << ScoreLevel::Story
        << Stories{{"a.dat", "1", "story1", "1", "He helps =aff1 his friend. =ach1"},
                   {"a.dat", "1", "story1", "2", "=aff1 =aff2 Again. =aff1 =pow1"},
                   {"a.dat", "1", "story2", "3", ""},
                   {"a.dat", "2", "story1", "1", "One. Two! Three? =aff2"}}
        << storyColumns
        << Rows{{"a.dat", "1", "story1", "1", "1", "1", "4", "1", "1", "0", "1", "0", "1", "1", "1",
                 "1", "0", "0"},
                // One sentence: the second and third affiliation codes repeat the first.
                {"a.dat", "1", "story1", "2", "2", "2", "1", "1", "2", "1", "0", "1", "1", "3", "0",
                 "0", "1", "1"},
                {"a.dat", "1", "story2", "1", "3", "3", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                 "0", "0", "0"},
                {"a.dat", "2", "story1", "1", "1", "1", "3", "3", "0", "1", "0", "0", "1", "1", "0",
                 "0", "0", "0"}}
        << QStringList{ruleBreaks(1, 2)};
    // The block numbers present are all numbers, so the column is numeric and the empty one
    // becomes NA.
    QTest::newRow("story: a missing block number is missing, a subject without stories has no row")
        << ScoreLevel::Story
        << Stories{{"a.dat", "1", "story1", "", "Go."},
                   {"a.dat", "1", "story2", "12", "Go on."},
                   {"b.dat", "2", "intro", "1", "ok"}}
        << storyColumns
        << Rows{{"a.dat", "1", "story1", "1", "1", "NA", "1", "1", "0", "0", "0", "0", "0", "0",
                 "0", "0", "0", "0"},
                {"a.dat", "1", "story2", "1", "2", "12", "2", "1", "0", "0", "0", "0", "0", "0",
                 "0", "0", "0", "0"}}
        << QStringList();
    // One "B1" makes the whole column text, so the empty block number is an empty string here and
    // not NA.
    QTest::newRow("story: block numbers that are not all numbers stay text, Unicode as it is")
        << ScoreLevel::Story
        << Stories{{"müller.dat", "Jürgen", "story_café", "B1", "Él gana. =pow1"},
                   {"müller.dat", "Jürgen", "story_café", "", "Ça va."}}
        << storyColumns
        << Rows{{"müller.dat", "Jürgen", "story_café", "1", "1", "B1", "2", "1", "0", "0", "0", "1",
                 "0", "0", "0", "0", "1", "1"},
                {"müller.dat", "Jürgen", "story_café", "2", "2", "", "2", "1", "0", "0", "0", "0",
                 "0", "0", "0", "0", "0", "0"}}
        << QStringList();

    // The rate uses the scored sum, not the raw count: subject 1 has 4 + 1 = 5 words and a sum of
    // 1 + 1 = 2, so 2 / 5 * 1000 = 400, although there are 4 raw codes. With an empty story the
    // word count is 0 and only the rates and residuals are missing; with no story at all
    // everything after the story count is. Two subjects with stories are too few for a regression,
    // and that warning comes before the one about the rule.
    QTest::newRow("subject: sums over every story, a subject without stories is missing")
        << ScoreLevel::Subject
        << Stories{{"a.dat", "1", "story1", "1", "He helps =aff1 his friend. =ach1"},
                   {"a.dat", "1", "story1", "2", "=aff1 =aff2 Again. =aff1 =pow1"},
                   {"a.dat", "2", "story1", "1", ""},
                   {"b.dat", "3", "intro", "1", "ok"}}
        << subjectColumns
        << Rows{{"a.dat", "1", "2", "5", "2", "4", "400", "NA", "NA", "1", "1", "200", "NA", "NA",
                 "1", "1", "200", "NA", "NA"},
                {"a.dat", "2", "1", "0", "0", "0", "NA", "NA", "NA", "0", "0", "NA", "NA", "NA",
                 "0", "0", "NA", "NA", "NA"},
                {"b.dat", "3", "0", "NA", "NA", "NA", "NA", "NA", "NA", "NA", "NA", "NA", "NA",
                 "NA", "NA", "NA", "NA", "NA", "NA"}}
        << QStringList{fewSubjects, ruleBreaks(1, 2)};
    // Three subjects are enough for the regression, but with 3 words each the slope is undefined,
    // so the residuals are missing for a different reason and with a different warning. The rates
    // are unaffected: 1 / 3 * 1000 = 333.3333333.
    QTest::newRow("subject: no variance in word count")
        << ScoreLevel::Subject
        << Stories{{"a.dat", "1", "story1", "1", "One two =aff1 three."},
                   {"a.dat", "2", "story1", "1", "Four five six. =ach1"},
                   {"a.dat", "3", "story1", "1", "Seven =pow1 eight nine."}}
        << subjectColumns
        << Rows{{"a.dat", "1", "1", "3", "1", "1", "333.3333333", "NA", "NA", "0", "0", "0", "NA",
                 "NA", "0", "0", "0", "NA", "NA"},
                {"a.dat", "2", "1", "3", "0", "0", "0", "NA", "NA", "1", "1", "333.3333333", "NA",
                 "NA", "0", "0", "0", "NA", "NA"},
                {"a.dat", "3", "1", "3", "0", "0", "0", "NA", "NA", "0", "0", "0", "NA", "NA", "1",
                 "1", "333.3333333", "NA", "NA"}}
        << QStringList{sameWordCount};

    // A story of blanks has no sentences and so adds no row, unlike at story level, where an empty
    // story keeps one. The =ach1 and =aff2 after the first full stop belong to the sentence before
    // it. The only code against the rule is the second =pow1 of the second story.
    QTest::newRow("sentence: one row per sentence, the group's codes scored under the rule")
        << ScoreLevel::Sentence
        << Stories{{"a.dat", "1", "story1", "1",
                    "He helps =aff1 his friend. =ach1 =aff2 She wins! Then =pow1 nothing."},
                   {"a.dat", "1", "story1", "2", "Again =pow1 and again =pow1."},
                   {"a.dat", "1", "story2", "3", "  "}}
        << sentenceColumns
        // Another group's code stands between the two affiliation codes of the
        // first sentence, so both count; the second power code repeats the first.
        << Rows{{"a.dat", "1", "story1", "1", "1", "4", "2", "1", "0"},
                {"a.dat", "1", "story1", "1", "2", "2", "0", "0", "0"},
                {"a.dat", "1", "story1", "1", "3", "2", "0", "0", "1"},
                {"a.dat", "1", "story1", "2", "1", "3", "0", "0", "1"}}
        << QStringList{ruleBreaks(1, 1)};
}

void TestScoreTableBuilder::table()
{
    QFETCH(ScoreLevel, level);
    QFETCH(Stories, stories);
    QFETCH(QStringList, columns);
    QFETCH(Rows, rows);
    QFETCH(QStringList, warnings);

    QList<SubjectFile> keep;
    const ScoreTable table = built(level, stories, keep);
    QStringList names;
    for (const ScoreColumn &column : table.columns)
        names << column.name;
    // Names are compared before cells, so a shifted column shows up as such and not as a puzzling
    // value. The size check then guards the indexing below, since a failed QCOMPARE returns from
    // the test.
    QCOMPARE(names, columns);
    QCOMPARE(table.rows.size(), rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r)
        QCOMPARE(rowText(table, table.rows.at(r)), rows.at(r));
    QCOMPARE(table.warnings, warnings);
}

// The achievement (Group_2) and affiliation codes a scorer scores by hand
// under each rule.
void TestScoreTableBuilder::scoredUnderEachRule_data()
{
    // Each case becomes three rows, one for each rule, so a failure names both the text and the
    // rule.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sentences");
    QTest::addColumn<int>("achievement");
    QTest::addColumn<int>("affiliation");

    const struct
    {
        const char *name;
        const char *text;
        // The sentence count does not depend on the rule, so one number serves all three.
        int sentences;
        // Under none, oncePerSentence and secondSentence.
        int achievement[3];
        // In the last case "none" counts all three affiliation codes. Under oncePerSentence =aff2
        // repeats =aff1 and is dropped, but the later =aff1 follows two =ach1 codes and counts
        // again, which makes 2. Under secondSentence a code also drops out when the sentence
        // before has one of its group with no other group between. Three such sentences in a row
        // score 1, not 2, so an unscored code still blocks the next sentence.
        int affiliation[3];
    } cases[] = {
        {"twice in a sentence", "He won =ach1 and won =ach1 again.", 1, {2, 1, 1}, {0, 0, 0}},
        {"another group's code between",
         "He won =ach1, she smiled =aff1, he won =ach1 again.",
         1,
         {2, 2, 2},
         {1, 1, 1}},
        {"an unknown code is no other group", "He won =ach1 =zz9 =ach1.", 1, {2, 1, 1}, {0, 0, 0}},
        {"consecutive sentences", "He won =ach1. He won again =ach1.", 2, {2, 2, 1}, {0, 0, 0}},
        {"another group's code in the sentence between",
         "He won =ach1. She smiled =aff1. He won =ach1.",
         3,
         {2, 2, 2},
         {1, 1, 1}},
        {"a sentence between", "He won =ach1. He lost. He won =ach1.", 3, {2, 2, 2}, {0, 0, 0}},
        {"three sentences in a row",
         "He won =ach1. Won =ach1. Won =ach1.",
         3,
         {3, 3, 1},
         {0, 0, 0}},
        {"abbreviations end no sentence",
         "Dr. Smith won =ach1 and Dr. Jones won =ach1 too.",
         1,
         {2, 1, 1},
         {0, 0, 0}},
        {"codes after the stop belong to its sentence",
         "He won =ach1. =ach1 =aff1 She won.",
         2,
         {2, 1, 1},
         {1, 1, 1}},
        {"two groups, each twice",
         "=aff1 =aff2 He won =ach1 =ach1, she =aff1 smiled.",
         1,
         {2, 1, 1},
         {3, 2, 2}},
    };
    // The order must match the order of the numbers in the achievement and affiliation arrays,
    // which are indexed with the same r.
    const char *rules[] = {"none", "oncePerSentence", "secondSentence"};
    for (const auto &c : cases) {
        for (int r = 0; r < 3; ++r) {
            QTest::addRow("%s, %s", c.name, rules[r])
                << QString::fromLatin1(rules[r]) << QString::fromLatin1(c.text) << c.sentences
                << c.achievement[r] << c.affiliation[r];
        }
    }
}

// Runs the same text through all three levels and expects them to agree on the scored sums, while
// the raw counts stay the same under every rule.
void TestScoreTableBuilder::scoredUnderEachRule()
{
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(int, sentences);
    QFETCH(int, achievement);
    QFETCH(int, affiliation);
    appSettings()->setValue(SettingsKeys::sentenceRule, rule);

    const Stories stories = {{"a.dat", "1", "story1", "1", text}};
    QList<SubjectFile> keep;
    const ScoreTable story = built(ScoreLevel::Story, stories, keep);
    QCOMPARE(story.rows.size(), 1);
    const QStringList cells = rowText(story, story.rows.at(0));
    QCOMPARE(cells.at(7).toInt(), sentences);
    QCOMPARE(cells.at(14).toInt(), achievement);
    QCOMPARE(cells.at(12).toInt(), affiliation);
    // The raw counts stay.
    const int achievementCodes = int(text.count(QStringLiteral("=ach1")));
    // An unknown code such as =zz9 is in neither raw count, so it can't show up as a code against
    // the rule either.
    const int affiliationCodes =
        int(text.count(QStringLiteral("=aff1")) + text.count(QStringLiteral("=aff2")));
    QCOMPARE(cells.at(15).toInt(), achievementCodes);
    QCOMPARE(cells.at(13).toInt(), affiliationCodes);
    // Everything counted but not scored. For "three sentences in a row" under secondSentence this
    // is 3 + 0 - 1 - 0 = 2; under "none" it is 0 in each case and no warning is expected.
    const int against = achievementCodes + affiliationCodes - achievement - affiliation;
    QCOMPARE(
        story.warnings,
        against > 0
            ? QStringList{ruleBreaks(1, against).replace(QStringLiteral("oncePerSentence"), rule)}
            : QStringList());

    // The sentence rows add up to the story's scored sums.
    const ScoreTable rows = built(ScoreLevel::Sentence, stories, keep);
    QCOMPARE(rows.rows.size(), sentences);
    int achievementRows = 0;
    int affiliationRows = 0;
    // A code shifted to the wrong sentence would not change these sums; the table() rows check the
    // place of each code.
    for (const QVariantList &row : rows.rows) {
        affiliationRows += row.at(6).toInt();
        achievementRows += row.at(7).toInt();
    }
    QCOMPARE(achievementRows, achievement);
    QCOMPARE(affiliationRows, affiliation);

    // So do the subject's.
    const ScoreTable subject = built(ScoreLevel::Subject, stories, keep);
    QCOMPARE(subject.rows.at(0).at(4).toInt(), affiliation);
    QCOMPARE(subject.rows.at(0).at(5).toInt(), affiliationCodes);
    QCOMPARE(subject.rows.at(0).at(9).toInt(), achievement);
}

void TestScoreTableBuilder::syntaxThatFindsNoCodes()
{
    // Without the [code] placeholder the syntax can't pick out any code, so the =ach1 in the text
    // scores 0. The full warning list is compared, which also shows that no warning about the
    // scoring rule is added.
    appSettings()->setValue(SettingsKeys::codeSyntax, QStringLiteral("=code"));
    QList<SubjectFile> keep;
    const ScoreTable table =
        built(ScoreLevel::Story, {{"a.dat", "1", "story1", "1", "He won =ach1."}}, keep);
    QCOMPARE(table.rows.at(0).at(14).toInt(), 0);
    QCOMPARE(table.warnings,
             QStringList{QStringLiteral(
                 "The _sum columns and the sentence rows score no code: The code syntax \"=code\" "
                 "has no [code], so no codes are found: the codes panel, the completion and the "
                 "code checks are off.")});
}

void TestScoreTableBuilder::wordCountMethod_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("firstSentence");

    // "I don't know, it's O'Brien's car =aff1." and "She paid 3,000 dollars =ach1."
    QTest::newRow("not set: a reader's count") << QString() << 10 << 6;
    QTest::newRow("reader") << QStringLiteral("reader") << 10 << 6;
    QTest::newRow("letter runs") << QStringLiteral("letterRuns") << 13 << 10;
    QTest::newRow("anything else: a reader's count") << QStringLiteral("words") << 10 << 6;
}

void TestScoreTableBuilder::wordCountMethod()
{
    QFETCH(QString, method);
    QFETCH(int, words);
    QFETCH(int, firstSentence);
    // A null method leaves the setting unwritten, so that row tests the default and not an empty
    // value.
    if (!method.isNull())
        appSettings()->setValue(SettingsKeys::wordCountMethod, method);

    const Stories stories = {
        {"a.dat", "1", "story1", "1",
         QStringLiteral("I don't know, it's O'Brien's car =aff1. She paid 3,000 dollars =ach1.")}};
    QList<SubjectFile> keep;
    const ScoreTable story = built(ScoreLevel::Story, stories, keep);
    QCOMPARE(story.rows.at(0).at(6).toInt(), words);
    const ScoreTable subject = built(ScoreLevel::Subject, stories, keep);
    QCOMPARE(subject.rows.at(0).at(3).toInt(), words);
    // The text has one affiliation code, so the rate is 1 * 1000 / words: 100 for ten words. This
    // shows that the chosen method reaches the rates and not just the word count column.
    QCOMPARE(subject.rows.at(0).at(6).toDouble(), 1000.0 / words);
    const ScoreTable sentences = built(ScoreLevel::Sentence, stories, keep);
    QCOMPARE(sentences.rows.at(0).at(5).toInt(), firstSentence);
    // The two sentence counts must add up to the story's count, so no word is lost or counted
    // twice at the boundary.
    QCOMPARE(sentences.rows.at(1).at(5).toInt(), words - firstSentence);
}

void TestScoreTableBuilder::subjectResidualsAsInR()
{
    // Word counts 10, 20, 15, 40 and 30 with 1, 3, 1, 2 and 6 affiliation codes,
    // spread over two stories for the first subject; the last subject has none.
    // Every code counts: the stories are one sentence each.
    appSettings()->setValue(SettingsKeys::sentenceRule, QStringLiteral("none"));
    // The trailing space keeps the last word apart from whatever is appended; without it two words
    // would merge and the counts would be off.
    const QString ten = QStringLiteral("w w w w w w w w w w ");
    const Stories stories = {
        {"a.dat", "1", "story1", "1", QStringLiteral("w w w w =aff1")},
        {"a.dat", "1", "story2", "2", QStringLiteral("w w w w w w")},
        {"a.dat", "2", "story1", "1", ten + ten + "=aff1 =aff2 =aff1"},
        {"a.dat", "3", "story1", "1", ten + "w w w w w =aff2"},
        {"a.dat", "4", "story1", "1", ten + ten + ten + ten + "=aff1 =aff1"},
        {"a.dat", "5", "story1", "1", ten + ten + ten + "=aff1 =aff1 =aff1 =aff2 =aff2 =aff2"},
        {"a.dat", "6", "intro", "1", "ok"}};
    QList<SubjectFile> keep;
    const ScoreTable table = built(ScoreLevel::Subject, stories, keep);

    // residuals(lm(y ~ I(wc / 1000))) and residuals(MASS::rlm(y ~ I(wc / 1000))) in R.
    const QList<double> leastSquares = {-0.56896551724137889, 0.63793103448275801,
                                        -0.96551724137931028, -1.9482758620689655,
                                        2.8448275862068968};
    // The robust fit gives the outlying fifth subject less weight, so the line is pulled towards
    // it less and its residual grows from 2.84 to 3.27.
    const QList<double> robust = {-0.50391789731374081, 0.88511199020778664, -0.80940295355297698,
                                  -1.3368282347491589, 3.2741418777293139};
    QCOMPARE(table.rows.size(), 6);
    for (int r = 0; r < 5; ++r) {
        const QVariantList &row = table.rows.at(r);
        // Least squares has a closed solution and is held to 1e-9. The robust fit is iterative and
        // depends on where it stops, hence the wider tolerance on the next line.
        QVERIFY(std::abs(row.at(7).toDouble() - leastSquares.at(r)) < 1e-9);
        QVERIFY(std::abs(row.at(8).toDouble() - robust.at(r)) < 1e-6);
        // Groups without a code in any story have no residual to speak of.
        QCOMPARE(row.at(12).toDouble(), 0.0);
    }
    // The subject without stories keeps its row but takes no part in the regression, which is why
    // the warning below speaks of 5 subjects and not 6.
    QVERIFY(table.rows.at(5).at(7).isNull());
    QVERIFY(table.rows.at(5).at(8).isNull());
    QCOMPARE(table.warnings,
             QStringList{QStringLiteral("The residuals rest on 5 subjects only: below about 30 "
                                        "subjects the regression on word count is unstable.")});
}

void TestScoreTableBuilder::columnStem_data()
{
    QTest::addColumn<QString>("groupName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("default name") << "Group 1"
                                  << "Group_1";
    // Each character that is replaced gives its own underscore and runs are not merged: the space
    // and the bracket before TAT make two, and so do the bracket and the dot after it.
    QTest::newRow("punctuation") << "n-Ach (TAT).v2"
                                 << "n_Ach__TAT__v2";
    QTest::newRow("letters of any script stay") << "Zugehörigkeit_2"
                                                << "Zugehörigkeit_2";
}

void TestScoreTableBuilder::columnStem()
{
    QFETCH(QString, groupName);
    QFETCH(QString, expected);
    // The function is static and works on the name alone, so this test needs none of the settings
    // from init().
    QCOMPARE(ScoreTableBuilder::columnStem(groupName), expected);
}

QTEST_GUILESS_MAIN(TestScoreTableBuilder)
#include "tst_scoretablebuilder.moc"
