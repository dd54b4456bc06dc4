/*
 * Compares the coding of two scorers on small data files written for each test and checks the
 * counts, statistics, lists and report texts that come out. Most tests take one path: init creates
 * a temporary folder and settings, data files go into the folders a and b,
 * ScorerAgreement::compare builds an AgreementReport from both, and AgreementReportWriter turns
 * that into text. The statistics, kappa and two writer tests skip the files and feed numbers or a
 * report built by hand. Settings are read when the comparison starts, so a test changes them
 * before that.
 */
#include "core/agreement/agreementreport.h"
#include "core/agreement/agreementreportwriter.h"
#include "core/agreement/agreementstatistics.h"
#include "core/agreement/scoreragreement.h"
#include "core/agreement/scoringset.h"
#include "core/agreement/trainingcriterion.h"
#include "core/coding/matchrun.h"
#include "core/coding/settingssnapshot.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "fixturefiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using Scorer = AgreementReport::Scorer;

namespace {

// One row of a data file as far as a test cares about it; writeDataFile fills in the remaining
// columns. Codes stand inside the response in the syntax that init sets, as in "=ach1 work".
struct Trial
{
    QString subject;
    QString trialcode;
    QString response;
};

using FixtureFiles::readFile;

// The names are matched to the cells by position alone, so a column added or moved here needs the
// same change in the row template of writeDataFile.
const QString header =
    QStringLiteral("date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse");

// Numbers the trials from 1 through the whole file, without starting again at a new subject. An
// empty list leaves a file with nothing but the header, which matchesStoriesAndListsOneSided uses
// as a file that cannot be loaded.
void writeDataFile(const QString &path, const QList<Trial> &trials)
{
    QStringList rows;
    int trialnum = 0;
    for (const Trial &trial : trials) {
        // Trialcode and response go into one arg call, which replaces both markers in a single
        // pass. With two calls, a trialcode containing "%4" would have the response inserted into
        // it.
        rows << QStringLiteral("2024-05-02\t10:15:00\t%1\t1\t%2\tstories\t%3\t%4")
                    .arg(trial.subject)
                    .arg(++trialnum)
                    .arg(trial.trialcode, trial.response);
    }
    FixtureFiles::writeFile(path, FixtureFiles::dataFileBytes(header, rows, u"\n"));
}

// The study both scorers coded, four subjects. Legal codes: group 1 ach1 ach2,
// group 2 aff1, group 3 pow1. Counts per story (A, B, agreements = smaller):
//
//   subject 1 story1  ach1 2 2 2   ach2 0 1 0
//   subject 1 story2  aff1 1 0 0
//   subject 2 story1  ach1 0 1 0   ach2 1 0 0
//   subject 3 story1  ach1 2 1 1   ach2 1 2 1     (2 against 1 uses: 1 agreement)
//   subject 3 story2  ach1 0 1 0
//   subject 4 story1  ach1 0 2 0
//
//   ach1     A 4  B 7   agreements 3   2*3/11 = 0.5455
//   ach2     A 2  B 3   agreements 1   2*1/5  = 0.4
//   aff1     A 1  B 0   agreements 0   0                (used by A only)
//   pow1     A 0  B 0   agreements 0   1                (used by neither)
//   group 1  A 6  B 10  agreements 4   2*4/16 = 0.5
//   group 2  A 1  B 0   agreements 0   0
//   group 3  A 0  B 0   agreements 0   1
//   overall  A 7  B 10  agreements 4   2*4/17 = 0.4706
//
// The intro row of subject 1 is no story under the row filter, so its codes
// do not count.
const QList<Trial> studyByA = {
    {"1", "intro", "=ach1 =ach1"},
    {"1", "story1", "He wanted =ach1 to win =ach1"},
    {"1", "story2", "She smiled =aff1"},
    {"2", "story1", "=ach2 work"},
    {"3", "story1", "=ach1 =ach1 =ach2"},
    {"3", "story2", "nothing"},
    {"4", "story1", "plain"},
};
// Holds the same subjects and trialcodes in the same order as A's list, so each story finds its
// partner. A change to a code in either list shifts the table above and with it the figures
// expected by the tally, kappa, calibration, disagreement and text tests.
const QList<Trial> studyByB = {
    {"1", "intro", ""},
    {"1", "story1", "=ach1 He wanted =ach1 to win =ach2"},
    {"1", "story2", "She smiled"},
    {"2", "story1", "=ach1 work"},
    {"3", "story1", "=ach1 =ach2 =ach2"},
    {"3", "story2", "=ach1 again"},
    {"4", "story1", "=ach1 =ach1 twice"},
};

// Folds each run of blanks into one space and trims the ends, so that a table row can be looked up
// without its column widths: "ach1  Group 1     4" becomes "ach1 Group 1 4". The exact layout is
// left to the summaryText test.
QStringList simplifiedLines(const QString &text)
{
    QStringList lines;
    for (const QString &textLine : text.split(QLatin1Char('\n')))
        lines << textLine.simplified();
    return lines;
}

// Finds the tally a data row names: "overall", a code, or "group 1" and so on. Groups are counted
// from 0 in the report and from 1 in the name, so "group 1" is the row whose group is 0. For a
// code listed in several groups the first row wins, and an unknown name gives nullopt.
std::optional<AgreementTally> tallyNamed(const AgreementReport &report, const QString &name)
{
    if (name == QLatin1String("overall"))
        return report.overall;
    for (const AgreementReport::CodeRow &row : report.codes) {
        if (row.code == name)
            return row.tally;
    }
    for (const AgreementReport::GroupRow &row : report.groups) {
        if (name == QStringLiteral("group %1").arg(row.group + 1))
            return row.tally;
    }
    return std::nullopt;
}

// Compares two figures that may be missing. Whether there is a figure is checked first, because
// "no figure" and 0.0 are different results; a mismatch leaves the helper there, so the values are
// read only when both exist.
void compareMeasure(const std::optional<double> &actual, const std::optional<double> &expected)
{
    QCOMPARE(actual.has_value(), expected.has_value());
    if (expected)
        QVERIFY2(qAbs(*actual - *expected) < 1e-9,
                 qPrintable(QStringLiteral("%1 != %2").arg(*actual).arg(*expected)));
}

using Interval = std::optional<ConfidenceInterval>;

// Returns the optional type rather than the bare interval, so that a data row can stream
// interval(...) and the empty Interval() into the same column.
Interval interval(double lower, double upper)
{
    return ConfidenceInterval{lower, upper};
}

// The bounds as R gives them, printed to twelve decimals.
void compareInterval(const Interval &actual, const Interval &expected)
{
    QCOMPARE(actual.has_value(), expected.has_value());
    // Both are empty at this point, so there are no bounds to read and the comparison has passed.
    if (!expected)
        return;
    // Built before the checks so that a failure of either bound prints both intervals in full,
    // with as many decimals as the expected values have.
    const QString text = QStringLiteral("[%1, %2] != [%3, %4]")
                             .arg(actual->lower, 0, 'f', 12)
                             .arg(actual->upper, 0, 'f', 12)
                             .arg(expected->lower, 0, 'f', 12)
                             .arg(expected->upper, 0, 'f', 12);
    // The tolerance is absolute: an expected 0.968952729831 accepts anything less than a millionth
    // away. That is a thousand times wider than the 1e-9 compareMeasure allows for the figures
    // themselves.
    QVERIFY2(qAbs(actual->lower - expected->lower) < 1e-6, qPrintable(text));
    QVERIFY2(qAbs(actual->upper - expected->upper) < 1e-6, qPrintable(text));
}

} // namespace

// The data columns pass through Qt's meta type system, which has to know these types. The macro
// specialises a template of the global namespace, so it stands after the anonymous namespace and
// not inside it.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(Interval)
Q_DECLARE_METATYPE(QList<Trial>)

class TestScorerAgreement : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before and cleanup after each test, and for a test with data before and
    // after each row, so no row sees the files or settings of another.
    void init();
    void cleanup();

    // A slot ending in _data runs once, before init, and fills the rows for the slot of the same
    // name. It therefore must not use pathOf or appSettings(); the folder and the settings do not
    // exist yet.
    void tallies_data();
    void tallies();
    void noCodesUsed();
    void correlations_data();
    void correlations();
    void groupCorrelations();
    void intervals_data();
    void intervals();
    void kappa_data();
    void kappa();
    void kappaPerCodeAndGroup();
    void codeInTwoGroupsCountsOnceOverall();
    void nothingCompared_data();
    void nothingCompared();
    void calibrationAgainstAnExpert();
    void disagreementsInSubjectAndStoryOrder();
    void matchesStoriesAndListsOneSided();
    void summaryText();
    void judgedFigureShowsItsThirdDecimal();
    void criterionOutsideItsRangeIsRefused_data();
    void criterionOutsideItsRangeIsRefused();
    void summaryListsWhatOneScorerLacks();
    void tabSeparatedReport();
    void unwritableReportKeepsNothing();

private:
    AgreementReport compareStudy();
    // Usable only between init and cleanup, as m_dir is null outside them. The path is only put
    // together here, so the file need not exist.
    QString pathOf(const QString &relativePath) const { return m_dir->filePath(relativePath); }
    void makeFolders() const;

    // Owns the folder that holds the settings file and all data files of the running test;
    // resetting it deletes the folder with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir so that it is also destroyed before it, should cleanup not have
    // released both. Tests change settings through appSettings() and not through this pointer.
    std::unique_ptr<AppSettings> m_settings;
};

// Sets up what the expected figures rest on: rows whose trialcode fits story* are stories, a code
// is written as =ach1, and three groups have legal codes. The index given to legalCodes counts
// from 0, so legalCodes(0) is what reports call Group 1.
void TestScorerAgreement::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The folder has to exist by now, since the settings file lies in it. appSettings() is asked
    // only after this object has been made.
    m_settings = std::make_unique<AppSettings>(pathOf(QStringLiteral("settings.ini")));
    QSettings *settings = appSettings();
    settings->setValue(SettingsKeys::rowFilterField, QStringLiteral("trialcode"));
    settings->setValue(SettingsKeys::rowFilterRegExp, QStringLiteral("story*"));
    settings->setValue(SettingsKeys::codeSyntax, QStringLiteral("=[code]"));
    settings->setValue(SettingsKeys::legalCodes(0), QStringLiteral("ach1 ach2"));
    settings->setValue(SettingsKeys::legalCodes(1), QStringLiteral("aff1"));
    settings->setValue(SettingsKeys::legalCodes(2), QStringLiteral("pow1"));
}

// The settings go first, while the folder with their file is still there; the second reset then
// deletes the folder.
void TestScorerAgreement::cleanup()
{
    m_settings.reset();
    m_dir.reset();
}

// Can be called once per test only: mkdir returns false for a folder that already exists, which
// fails the check. compareStudy calls it itself, so a test that uses compareStudy must not call it
// as well.
void TestScorerAgreement::makeFolders() const
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("a")));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("b")));
}

// Writes both lists under the same file name, because files are paired by name, then loads each
// folder as one scorer and compares them. The settings are taken at this call, so a test that
// needs other legal codes has to store them beforehand.
AgreementReport TestScorerAgreement::compareStudy()
{
    makeFolders();
    writeDataFile(pathOf(QStringLiteral("a/study.dat")), studyByA);
    writeDataFile(pathOf(QStringLiteral("b/study.dat")), studyByB);
    MatchRun run;
    return ScorerAgreement::compare(ScoringSet::load({pathOf(QStringLiteral("a"))}),
                                    ScoringSet::load({pathOf(QStringLiteral("b"))}), run,
                                    SettingsSnapshot::fromSettings());
}

// Each name is looked up by tallyNamed, so a new row needs "overall", a legal code or "group" with
// a number counted from 1. The last column is optional so that a missing figure can be told from
// zero.
void TestScorerAgreement::tallies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("byA");
    QTest::addColumn<int>("byB");
    QTest::addColumn<int>("agreements");
    QTest::addColumn<std::optional<double>>("categoryAgreement");

    // Worked out in the comment above the study. Nothing compared is no
    // agreement: a code neither scorer used has none.
    QTest::newRow("code used by both") << "ach1" << 4 << 7 << 3 << std::optional(6.0 / 11);
    QTest::newRow("code with 2 against 1 uses") << "ach2" << 2 << 3 << 1 << std::optional(0.4);
    // One use against none is a real disagreement and gives 2*0/1 = 0.0. The row below has no use
    // on either side, where the same formula would divide 0 by 0, so it expects an empty value.
    QTest::newRow("code used by A only") << "aff1" << 1 << 0 << 0 << std::optional(0.0);
    QTest::newRow("code used by neither") << "pow1" << 0 << 0 << 0 << std::optional<double>();
    QTest::newRow("group of two codes") << "group 1" << 6 << 10 << 4 << std::optional(0.5);
    QTest::newRow("group used by A only") << "group 2" << 1 << 0 << 0 << std::optional(0.0);
    QTest::newRow("group used by neither") << "group 3" << 0 << 0 << 0 << std::optional<double>();
    QTest::newRow("overall") << "overall" << 7 << 10 << 4 << std::optional(8.0 / 17);
}

// Runs the whole comparison again for each row and then looks at one tally, so a failure names the
// code or group concerned.
void TestScorerAgreement::tallies()
{
    QFETCH(QString, name);
    QFETCH(int, byA);
    QFETCH(int, byB);
    QFETCH(int, agreements);
    QFETCH(std::optional<double>, categoryAgreement);

    const AgreementReport report = compareStudy();
    QCOMPARE(report.filesCompared, 1);
    QCOMPARE(report.subjectsCompared, 4);
    // Each scorer's file has seven rows; the intro row of subject 1 is dropped by the row filter,
    // which leaves six stories.
    QCOMPARE(report.storiesCompared, 6);

    const std::optional<AgreementTally> tally = tallyNamed(report, name);
    // A name that tallyNamed does not find stops the row here, before the optional is read.
    QVERIFY(tally);
    QCOMPARE(tally->byA(), byA);
    QCOMPARE(tally->byB(), byB);
    QCOMPARE(tally->agreements(), agreements);
    compareMeasure(tally->categoryAgreement(), categoryAgreement);
}

// Stories without any code are still compared and counted, but no measure may be made up for them:
// neither a perfect 1 nor a 0.
void TestScorerAgreement::noCodesUsed()
{
    makeFolders();
    const QList<Trial> uncoded = {{"1", "story1", "one"}, {"2", "story1", "two"}};
    writeDataFile(pathOf(QStringLiteral("a/plain.dat")), uncoded);
    writeDataFile(pathOf(QStringLiteral("b/plain.dat")), uncoded);

    MatchRun run;
    const AgreementReport report = ScorerAgreement::compare(
        ScoringSet::load({pathOf(QStringLiteral("a"))}),
        ScoringSet::load({pathOf(QStringLiteral("b"))}), run, SettingsSnapshot::fromSettings());

    QCOMPARE(report.storiesCompared, 2);
    // Each legal code keeps its row even when nobody used it: two codes from group 1 and one each
    // from groups 2 and 3.
    QCOMPARE(report.codes.size(), 4);
    for (const AgreementReport::CodeRow &row : report.codes) {
        QVERIFY(!row.tally.categoryAgreement());
        QVERIFY(!row.presence.kappa());
    }
    QCOMPARE(report.groups.size(), 3);
    for (const AgreementReport::GroupRow &row : report.groups) {
        QVERIFY(!row.tally.categoryAgreement());
        // A subject counts although its totals are 0 for both scorers. With totals of 0 and 0 on
        // both sides there is no variance, so the correlations and their intervals have to stay
        // empty.
        QCOMPARE(row.subjectCount, 2);
        QVERIFY(!row.intraclassCorrelation);
        QVERIFY(!row.pearsonCorrelation);
        QVERIFY(!row.presence.kappa());
        QVERIFY(!row.intraclassInterval);
        QVERIFY(!row.pearsonInterval);
    }
    QVERIFY(!report.overall.categoryAgreement());
    QVERIFY(report.disagreements.isEmpty());
}

// Each list holds one total per subject, and the same position in both lists is the same subject.
// An empty optional stands for a figure that is undefined for these totals.
void TestScorerAgreement::correlations_data()
{
    QTest::addColumn<QList<int>>("byA");
    QTest::addColumn<QList<int>>("byB");
    QTest::addColumn<std::optional<double>>("icc");
    QTest::addColumn<std::optional<double>>("r");

    // Four subjects, n = 4, k = 2: A = 2 1 3 0, B = 3 1 4 2. Grand mean 2.
    // Subject means 2.5 1 3.5 1:  SSR = 2 * (0.25 + 1 + 2.25 + 1) = 9, MSR = 9/3 = 3.
    // Scorer means 1.5 2.5:        SSC = 4 * (0.25 + 0.25) = 2,       MSC = 2/1 = 2.
    // Total SST = (0+1+1+4) + (1+1+4+0) = 12; SSE = 12 - 9 - 2 = 1,  MSE = 1/3.
    // ICC(2,1) = (MSR - MSE) / (MSR + MSE + 2 (MSC - MSE) / 4)
    //          = (8/3) / (10/3 + 5/6) = 16/25 = 0.64.
    // r: deviations A .5 -.5 1.5 -1.5, B .5 -1.5 1.5 -.5;
    //    sum of products 4, sums of squares 5 and 5: r = 4/5 = 0.8.
    QTest::newRow("four subjects, B codes more")
        << QList<int>{2, 1, 3, 0} << QList<int>{3, 1, 4, 2} << std::optional<double>(0.64)
        << std::optional<double>(0.8);
    // With equal lists MSC and MSE are both 0 while MSR is 4/2 = 2, so the ICC is 2/2 = 1. The
    // subjects have to differ for this; the row without variance shows what happens when they do
    // not.
    QTest::newRow("perfect agreement") << QList<int>{1, 2, 3} << QList<int>{1, 2, 3}
                                       << std::optional<double>(1.0) << std::optional<double>(1.0);
    // MSR = 0 and MSC = 0, MSE = 1: numerator -1 over a denominator of 1 - 2/2 = 0.
    QTest::newRow("two subjects, crossed")
        << QList<int>{0, 1} << QList<int>{1, 0} << std::optional<double>()
        << std::optional<double>(-1.0);
    // One subject leaves n - 1 = 0 degrees of freedom between subjects, so neither figure can be
    // computed.
    QTest::newRow("one subject") << QList<int>{3} << QList<int>{2} << std::optional<double>()
                                 << std::optional<double>();
    // Scorers who agree completely still get no figure here: all mean squares and both sums of
    // squares are 0, and either formula would be 0/0.
    QTest::newRow("no variance") << QList<int>{2, 2, 2} << QList<int>{2, 2, 2}
                                 << std::optional<double>() << std::optional<double>();
    // B has no variance, so r is undefined; the ICC still is: with A = 1 0 0 0,
    // SSR = 3/8, SSC = 1/8, SST = 7/8, SSE = 3/8, so MSR = MSE = 1/8 and ICC = 0.
    QTest::newRow("one scorer constant") << QList<int>{1, 0, 0, 0} << QList<int>{0, 0, 0, 0}
                                         << std::optional<double>(0.0) << std::optional<double>();
}

// Passes the lists straight to the statistics, without files or settings. groupCorrelations then
// checks that a report built from the study arrives at the same numbers.
void TestScorerAgreement::correlations()
{
    QFETCH(QList<int>, byA);
    QFETCH(QList<int>, byB);
    QFETCH(std::optional<double>, icc);
    QFETCH(std::optional<double>, r);

    compareMeasure(AgreementStatistics::intraclassCorrelation(byA, byB), icc);
    compareMeasure(AgreementStatistics::pearsonCorrelation(byA, byB), r);
}

void TestScorerAgreement::groupCorrelations()
{
    // Per-subject totals of group 1 in the study: A 2 1 3 0, B 3 1 4 2 (the
    // four-subject example); group 2: A 1 0 0 0, B 0 0 0 0; group 3 unused.
    const AgreementReport report = compareStudy();
    // Has to hold before the rows are read by index below.
    QCOMPARE(report.groups.size(), 3);
    // Subject 4 counts although A gave it no code; its total is simply 0. Were it left out, n
    // would be 3 and the figures for group 1 would no longer be 0.64 and 0.8.
    for (const AgreementReport::GroupRow &row : report.groups)
        QCOMPARE(row.subjectCount, 4);
    compareMeasure(report.groups.at(0).intraclassCorrelation, 0.64);
    compareMeasure(report.groups.at(0).pearsonCorrelation, 0.8);
    // Group 2 has the totals of the row "one scorer constant": B never used aff1, so the ICC is 0
    // while r has no variance to work with.
    compareMeasure(report.groups.at(1).intraclassCorrelation, 0.0);
    compareMeasure(report.groups.at(1).pearsonCorrelation, std::nullopt);
    compareMeasure(report.groups.at(2).intraclassCorrelation, std::nullopt);
    compareMeasure(report.groups.at(2).pearsonCorrelation, std::nullopt);
}

void TestScorerAgreement::intervals_data()
{
    QTest::addColumn<QList<int>>("byA");
    QTest::addColumn<QList<int>>("byB");
    QTest::addColumn<Interval>("iccInterval");
    QTest::addColumn<Interval>("rInterval");

    // The bounds are R's: psych::ICC(cbind(a, b), lmer = FALSE), the row
    // ICC2's lower and upper bound, and cor.test(a, b)$conf.int. R gives the
    // limit [1, 1] where the two totals are equal throughout, and cor.test
    // needs four subjects.
    QTest::newRow("four subjects, B codes more")
        << QList<int>{2, 1, 3, 0} << QList<int>{3, 1, 4, 2}
        << interval(-0.156576711323, 0.968952729831) << interval(-0.696953445299, 0.995600250467);
    // More subjects narrow the interval: for r it is about 0.54 wide here, against about 1.69 for
    // the four subjects above.
    QTest::newRow("seven subjects")
        << QList<int>{5, 3, 4, 0, 2, 6, 1} << QList<int>{4, 3, 5, 1, 2, 6, 3}
        << interval(0.477031224186, 0.975752749697) << interval(0.447801176564, 0.984977608452);
    QTest::newRow("eight subjects, larger counts")
        << QList<int>{12, 7, 9, 15, 3, 8, 10, 6} << QList<int>{10, 8, 9, 13, 5, 8, 12, 4}
        << interval(0.526638379002, 0.976154735473) << interval(0.479020159132, 0.979076525587);
    QTest::newRow("six subjects") << QList<int>{0, 2, 1, 0, 3, 1} << QList<int>{1, 2, 1, 0, 2, 2}
                                  << interval(-0.034404280886, 0.960261834288)
                                  << interval(-0.114974912588, 0.973103631303);
    // A lower bound below -1, as psych reports it.
    QTest::newRow("negative ICC") << QList<int>{3, 0, 2, 1, 4} << QList<int>{1, 3, 0, 4, 2}
                                  << interval(-1.520852786440, 0.579114610728)
                                  << interval(-0.959152431839, 0.684002761502);
    // The ICC is 0 here, and its bounds lie evenly around it. B's totals do not vary, so there is
    // no r and no interval for it either.
    QTest::newRow("one scorer constant") << QList<int>{1, 0, 0, 0} << QList<int>{0, 0, 0, 0}
                                         << interval(-0.878339448160, 0.878339448160) << Interval();
    // At r = 1 Fisher's transform is infinite, so this row pins the limit instead of a computed
    // bound.
    QTest::newRow("perfect agreement, four subjects")
        << QList<int>{1, 2, 3, 4} << QList<int>{1, 2, 3, 4} << interval(1, 1) << interval(1, 1);
    // The standard error of Fisher's transform is 1/sqrt(n - 3), which three subjects turn into a
    // division by zero. The ICC has no such limit and keeps its interval.
    QTest::newRow("perfect agreement, three subjects")
        << QList<int>{1, 2, 3} << QList<int>{1, 2, 3} << interval(1, 1) << Interval();
    // No residual but a scorer effect: the degrees of freedom run to k - 1.
    QTest::newRow("B one more throughout")
        << QList<int>{1, 2, 3} << QList<int>{2, 3, 4} << interval(0.002495321273, 0.987181567418)
        << Interval();
    // The ICC itself is undefined for these totals, as in correlations_data, and two subjects are
    // too few for an interval of r.
    QTest::newRow("two subjects, crossed")
        << QList<int>{0, 1} << QList<int>{1, 0} << Interval() << Interval();
    QTest::newRow("one subject") << QList<int>{3} << QList<int>{2} << Interval() << Interval();
    // Four subjects would be enough for both intervals, so here it is only the missing variance
    // that leaves them empty.
    QTest::newRow("no variance") << QList<int>{2, 2, 2, 2} << QList<int>{2, 2, 2, 2} << Interval()
                                 << Interval();
    // Every subject the same, the scorers apart: ICC 0 (R gives NaN bounds).
    QTest::newRow("subjects alike, scorers apart")
        << QList<int>{1, 1, 1, 1} << QList<int>{2, 2, 2, 2} << Interval() << Interval();
}

// Each row checks both intervals for one pair of lists; either may be empty while the other has
// bounds.
void TestScorerAgreement::intervals()
{
    QFETCH(QList<int>, byA);
    QFETCH(QList<int>, byB);
    QFETCH(Interval, iccInterval);
    QFETCH(Interval, rInterval);

    compareInterval(AgreementStatistics::intraclassCorrelationInterval(byA, byB), iccInterval);
    compareInterval(AgreementStatistics::pearsonCorrelationInterval(byA, byB), rInterval);
}

// The four counts sort the stories by who used the code: both scorers, only A, only B, or neither.
// Their sum is the N of the formula below.
void TestScorerAgreement::kappa_data()
{
    QTest::addColumn<int>("both");
    QTest::addColumn<int>("onlyA");
    QTest::addColumn<int>("onlyB");
    QTest::addColumn<int>("neither");
    QTest::addColumn<std::optional<double>>("kappa");

    // By hand: po = (both + neither) / N, pe = (A's yes × B's yes + A's no ×
    // B's no) / N², kappa = (po - pe) / (1 - pe). psych::cohen.kappa gives
    // the same (0.4666667, 0.1818182, 0.25, 0) on the stories written out.
    // 8 stories: po = 6/8, pe = (25 + 9)/64, kappa = (48 - 34)/(64 - 34).
    QTest::newRow("eight stories") << 4 << 1 << 1 << 2 << std::optional(14.0 / 30);
    // 6 stories: po = 3/6, pe = (2 × 5 + 4 × 1)/36, kappa = (18 - 14)/(36 - 14).
    QTest::newRow("B codes more") << 2 << 0 << 3 << 1 << std::optional(4.0 / 22);
    // Six stories with two yes from each scorer: po = 4/6 and pe = (2 × 2 + 4 × 4)/36 = 20/36, so
    // kappa = (24 - 20)/(36 - 20) = 0.25.
    QTest::newRow("one each way") << 1 << 1 << 1 << 3 << std::optional(0.25);
    // po = 5/6 and pe = 5/6: no better than chance.
    QTest::newRow("B never") << 0 << 1 << 0 << 5 << std::optional(0.0);
    // Five stories, po = 1 and pe = (4 + 9)/25 = 13/25. Both answers occur, so pe stays below 1
    // and kappa is exactly 1.
    QTest::newRow("complete agreement") << 2 << 0 << 0 << 3 << std::optional(1.0);
    // The lowest value: po = 0 and pe = (2 × 2 + 2 × 2)/16 = 0.5, so kappa = -0.5/0.5 = -1.
    QTest::newRow("complete disagreement") << 0 << 2 << 2 << 0 << std::optional(-1.0);
    // pe = 1: both said the same of every story, kappa is undefined.
    QTest::newRow("neither ever") << 0 << 0 << 0 << 6 << std::optional<double>();
    // Always yes is the mirror image of never: pe = (4 × 4 + 0)/16 = 1, and 1 - pe leaves nothing
    // to divide by.
    QTest::newRow("both always") << 4 << 0 << 0 << 0 << std::optional<double>();
    QTest::newRow("no stories") << 0 << 0 << 0 << 0 << std::optional<double>();
}

// Builds the tally story by story. The counts passed in differ on purpose, 2 against 1 or 0
// against 3, since only whether a code was used matters here and not how often.
void TestScorerAgreement::kappa()
{
    QFETCH(int, both);
    QFETCH(int, onlyA);
    QFETCH(int, onlyB);
    QFETCH(int, neither);
    QFETCH(std::optional<double>, kappa);

    PresenceTally tally;
    for (int i = 0; i < both; ++i)
        tally.addStory(2, 1);
    for (int i = 0; i < onlyA; ++i)
        tally.addStory(1, 0);
    for (int i = 0; i < onlyB; ++i)
        tally.addStory(0, 3);
    for (int i = 0; i < neither; ++i)
        tally.addStory(0, 0);
    // The four cells are checked before kappa, so that a story sorted wrongly is not mistaken for
    // an error in the formula.
    QCOMPARE(tally.both(), both);
    QCOMPARE(tally.onlyA(), onlyA);
    QCOMPARE(tally.onlyB(), onlyB);
    QCOMPARE(tally.neither(), neither);
    compareMeasure(tally.kappa(), kappa);
}

void TestScorerAgreement::kappaPerCodeAndGroup()
{
    // Stories with the code (A / B), in the order of the study's comment:
    //   ach1     1 0 0 1 0 0 / 1 0 1 1 1 1   both 2, only B 3, neither 1
    //   ach2     0 0 1 1 0 0 / 1 0 0 1 0 0   both 1, one each way, neither 3
    //   aff1     0 1 0 0 0 0 / 0 0 0 0 0 0   kappa 0
    //   pow1     never                       undefined
    //   group 1  1 0 1 1 0 0 / 1 0 1 1 1 1   both 3, only B 2, neither 1:
    //            po = 4/6, pe = (3 × 5 + 3 × 1)/36, kappa = (24 - 18)/(36 - 18)
    const AgreementReport report = compareStudy();
    // The rows follow the legal codes of the settings, group by group: ach1, ach2, aff1, pow1. The
    // indexes below rely on that order.
    QCOMPARE(report.codes.size(), 4);
    compareMeasure(report.codes.at(0).presence.kappa(), 4.0 / 22);
    compareMeasure(report.codes.at(1).presence.kappa(), 0.25);
    compareMeasure(report.codes.at(2).presence.kappa(), 0.0);
    compareMeasure(report.codes.at(3).presence.kappa(), std::nullopt);
    QCOMPARE(report.groups.size(), 3);
    // For a group, a story counts as coded when any of its codes was used. In subject 2's story A
    // used ach2 and B used ach1: both used group 1, though they share no code. This is why the
    // group's kappa cannot be derived from those of its codes.
    compareMeasure(report.groups.at(0).presence.kappa(), 1.0 / 3);
    compareMeasure(report.groups.at(1).presence.kappa(), 0.0);
    compareMeasure(report.groups.at(2).presence.kappa(), std::nullopt);
    // Group 1's totals per subject are the lists of the first row of intervals_data, so the same
    // bounds have to come out of the report.
    compareInterval(report.groups.at(0).intraclassInterval,
                    interval(-0.156576711323, 0.968952729831));
    compareInterval(report.groups.at(0).pearsonInterval, interval(-0.696953445299, 0.995600250467));
}

void TestScorerAgreement::codeInTwoGroupsCountsOnceOverall()
{
    // ach1 also in group 3, and twice in group 1: group 1 counts it once,
    // group 3 counts it as group 1 does, Overall once.
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("ach1 ach2 ach1"));
    // pow1 is used by nobody, so group 3 now has exactly the counts of ach1: 4, 7 and 3
    // agreements.
    appSettings()->setValue(SettingsKeys::legalCodes(2), QStringLiteral("pow1 ach1"));
    const AgreementReport report = compareStudy();

    QStringList rows;
    for (const AgreementReport::CodeRow &row : report.codes)
        rows << QStringLiteral("%1 %2").arg(row.code).arg(row.group + 1);
    // The repeated ach1 of group 1 adds no row, while the one in group 3 gets its own after pow1.
    QCOMPARE(rows, QStringList({"ach1 1", "ach2 1", "aff1 2", "pow1 3", "ach1 3"}));
    QCOMPARE(report.groups.at(0).tally.byA(), 6);
    QCOMPARE(report.groups.at(0).tally.byB(), 10);
    QCOMPARE(report.groups.at(2).tally.byA(), 4);
    QCOMPARE(report.groups.at(2).tally.byB(), 7);
    QCOMPARE(report.groups.at(2).tally.agreements(), 3);
    // Adding up the groups would give A 6 + 1 + 4 = 11 and B 10 + 0 + 7 = 17. Overall stays at 7
    // and 10 because the uses of ach1 enter it once.
    QCOMPARE(report.overall.byA(), 7);
    QCOMPARE(report.overall.byB(), 10);
    QCOMPARE(report.overall.agreements(), 4);
    // The map holds group indexes from 0, which the texts below show as Group 1 and Group 3.
    const QMap<QString, QList<int>> expected{{"ach1", {0, 2}}};
    QCOMPARE(report.codesInSeveralGroups, expected);

    const QString summary = AgreementReportWriter::summaryText(report);
    QVERIFY2(summary.contains("Warning: ach1 is listed in several groups (Group 1, Group 3); it "
                              "counts in each of them and once in Overall.\n"),
             qPrintable(summary));
    QVERIFY(AgreementReportWriter::tabSeparatedText(report).contains(
        "\nCode in several groups\tach1 (Group 1, Group 3)\n"));
}

// The rows fail at successive steps of the matching: no common file name, then no common subject,
// then no common trialcode, and last no stories at all. Each has its own reason, so the user
// learns what to look at.
void TestScorerAgreement::nothingCompared_data()
{
    QTest::addColumn<QString>("fileOfB");
    QTest::addColumn<QList<Trial>>("trialsOfB");
    QTest::addColumn<QString>("reason");

    const QList<Trial> trials = {{"1", "story1", "=ach1"}};
    QTest::newRow("other file names")
        << "b/other.dat" << trials
        << "no story was compared: the file names on side A and side B do not match";
    QTest::newRow("other subjects")
        << "b/x.dat" << QList<Trial>{{"2", "story1", "=ach1"}}
        << "no story was compared: the subjects in the files on side A and side B do not match";
    QTest::newRow("other trialcodes")
        << "b/x.dat" << QList<Trial>{{"1", "story9", "=ach1"}}
        << "no story was compared: the trialcodes of the subjects on side A and side B do not "
           "match";
    QTest::newRow("no stories")
        << "b/x.dat" << QList<Trial>{{"1", "intro", "=ach1"}}
        << "no story was compared: the files on side A and side B have no stories under the "
           "story filter of the settings";
}

// Runs a comparison that finds no pair of stories. It must end in a report with a reason, not in
// figures computed from nothing.
void TestScorerAgreement::nothingCompared()
{
    QFETCH(QString, fileOfB);
    QFETCH(QList<Trial>, trialsOfB);
    QFETCH(QString, reason);

    makeFolders();
    // The last row needs a side A without stories too, or the reason would be a different one. It
    // is recognised by its tag, so the tag here and in nothingCompared_data have to stay the same.
    const QList<Trial> trialsOfA = QTest::currentDataTag() == QByteArray("no stories")
                                       ? QList<Trial>{{"1", "intro", "=ach1"}}
                                       : QList<Trial>{{"1", "story1", "=ach1"}};
    writeDataFile(pathOf(QStringLiteral("a/x.dat")), trialsOfA);
    writeDataFile(pathOf(fileOfB), trialsOfB);
    MatchRun run;
    const AgreementReport report = ScorerAgreement::compare(
        ScoringSet::load({pathOf(QStringLiteral("a"))}),
        ScoringSet::load({pathOf(QStringLiteral("b"))}), run, SettingsSnapshot::fromSettings());

    QCOMPARE(report.storiesCompared, 0);
    QCOMPARE(ScorerAgreement::whyNothingWasCompared(report), reason);
    // The window shows the reason and the lists instead of figures.
    const QString summary = AgreementReportWriter::summaryText(report);
    // The reason is kept as a clause in lower case; the summary opens with it as a sentence, so
    // the test raises the first letter and adds the full stop.
    QVERIFY2(summary.startsWith(reason.at(0).toUpper() + reason.mid(1) + ".\n"),
             qPrintable(summary));
    // Neither a figure of full agreement nor the heading of the column may appear when nothing was
    // compared.
    QVERIFY(!summary.contains("1.00"));
    QVERIFY(!summary.contains("Category agreement"));
}

void TestScorerAgreement::calibrationAgainstAnExpert()
{
    // Against the criterion 0.5. Per-subject totals of ach1: A 2 0 2 0, B 2 1
    // 2 2: grand mean 1.375, MSR = 3.375/3, MSC = 1.125, MSE = 1.375/3, so
    // ICC = (2/3) / (1.125 + 1.375/3 + 2 (2/3) / 4) = 8/23 = 0.35 (psych::ICC
    // 0.347826086957): its category agreement 0.55 meets, its ICC does not.
    // ach2: A 0 1 1 0, B 1 0 2 0, ICC 0.307692307692 (psych::ICC), 0.40.
    // Group 1 meets with 0.50 and 0.64; group 2 is below with 0.00; group 3
    // has nothing to judge.
    appSettings()->setValue(SettingsKeys::agreementCriterion, 0.5);
    // Not const, because the criterion is put into the finished report below. The writer then adds
    // the verdicts.
    AgreementReport report = compareStudy();
    report.training =
        TrainingCriterion::ofStored(SettingsSnapshot::fromSettings().agreementCriterion());
    QCOMPARE(report.training->level(), 0.5);

    const QStringList lines = simplifiedLines(AgreementReportWriter::summaryText(report));
    QVERIFY2(lines.contains("Scorer B is the expert; training criterion 0.50."),
             qPrintable(lines.join('\n')));
    // Group 3 has no figures and drops out of the count, which is why it says 2 groups and not 3.
    QVERIFY(lines.contains("Meets the training criterion in 1 of 2 groups"));
    QVERIFY(lines.contains("Code Group By A By B Agreements Category agreement Kappa ICC(2,1) "
                           "Criterion"));
    // Judged against a criterion, the summary shows three decimals: 6/11,
    // 2/11, 8/23; 2/5, 1/4, 4/13.
    QVERIFY(lines.contains("ach1 Group 1 4 7 3 0.545 0.182 0.348 below"));
    QVERIFY(lines.contains("ach2 Group 1 2 3 1 0.400 0.250 0.308 below"));
    QVERIFY(lines.contains("aff1 Group 2 1 0 0 0.000 0.000 0.000 below"));
    // A code nobody used is neither met nor below; its verdict is missing like its figures.
    QVERIFY(lines.contains("pow1 Group 3 0 0 0 n/a n/a n/a n/a"));
    // An agreement of exactly 0.500 meets the criterion 0.50, so the limit itself is enough. The
    // kappa of 0.333 lies under it and does not change the verdict.
    QVERIFY(lines.contains("Group 1 6 10 4 0.500 0.640 0.800 4 0.333 [-0.157, 0.969] "
                           "[-0.697, 0.996] meets"));
    const QString tsv = AgreementReportWriter::tabSeparatedText(report);
    QVERIFY(tsv.contains("\nExpert\tscorer B\nTraining criterion\t0.50\n"
                         "Groups meeting the criterion\t1 of 2\n"));
    // The tab-separated text keeps four decimals whether or not there is a criterion, and puts the
    // verdict in a last column after the bounds.
    QVERIFY(tsv.contains("\nGroup 1\t6\t10\t4\t0.5000\t0.6400\t0.8000\t4\t0.3333"
                         "\t-0.1566\t0.9690\t-0.6970\t0.9956\tmeets\n"));
    QVERIFY(tsv.contains("\nGroup 2\t1\t0\t0\t0.0000\t0.0000\tn/a\t4\t0.0000"
                         "\t-0.8783\t0.8783\tn/a\tn/a\tbelow\n"));
    QVERIFY(tsv.contains("\nGroup 3\t0\t0\t0\tn/a\tn/a\tn/a\t4\tn/a"
                         "\tn/a\tn/a\tn/a\tn/a\tn/a\n"));
}

// Expects subjects in order, their stories within them, and the codes of one story in the order of
// the legal codes.
void TestScorerAgreement::disagreementsInSubjectAndStoryOrder()
{
    const AgreementReport report = compareStudy();
    // An entry appears wherever the two counts differ, even if some uses are shared, as with 2
    // against 1 for subject 3. Equal counts leave none: ach1 in subject 1's story1 is 2 on both
    // sides.
    const QStringList expected = {
        "1 story1 ach2 0 1", "1 story2 aff1 1 0", "2 story1 ach1 0 1", "2 story1 ach2 1 0",
        "3 story1 ach1 2 1", "3 story1 ach2 1 2", "3 story2 ach1 0 1", "4 story1 ach1 0 2",
    };
    QStringList found;
    for (const AgreementReport::Disagreement &d : report.disagreements) {
        found << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(d.story.subjectId, d.story.trialcode, d.code)
                     .arg(d.countA)
                     .arg(d.countB);
    }
    QCOMPARE(found, expected);

    const AgreementReport::Disagreement &first = report.disagreements.first();
    QCOMPARE(first.story.fileName, QStringLiteral("study.dat"));
    QCOMPARE(first.filePathA, pathOf(QStringLiteral("a/study.dat")));
    QCOMPARE(first.filePathB, pathOf(QStringLiteral("b/study.dat")));
    // The intro row stands before this story in the file but is not counted, so the index is 0.
    QCOMPARE(first.storyIndexA, 0);
    QCOMPARE(first.group, 0);
    // The response is kept whole, with its codes, so both versions can be read side by side.
    QCOMPARE(first.responseA, QStringLiteral("He wanted =ach1 to win =ach1"));
    QCOMPARE(first.responseB, QStringLiteral("=ach1 He wanted =ach1 to win =ach2"));
}

void TestScorerAgreement::matchesStoriesAndListsOneSided()
{
    makeFolders();
    // Subject 1 has story1 twice on A and three times on B: the first pairs
    // with the first, the second with the second (it alone differs in ach2),
    // B's third and A's story2 have no partner.
    writeDataFile(pathOf(QStringLiteral("a/x.dat")), {{"1", "story1", "=ach1"},
                                                      {"1", "story1", "=ach2"},
                                                      {"1", "story2", "=ach1"},
                                                      {"2", "story1", "=ach1"}});
    writeDataFile(pathOf(QStringLiteral("b/x.dat")), {{"1", "story1", "=ach1"},
                                                      {"1", "story1", "=ach2 =ach2"},
                                                      {"1", "story1", "=ach1"},
                                                      {"3", "story1", "=ach1"}});
    writeDataFile(pathOf(QStringLiteral("a/y.dat")), {{"5", "story1", "=ach1"}});
    writeDataFile(pathOf(QStringLiteral("b/z.dat")), {{"6", "story1", "=ach1"}});
    writeDataFile(pathOf(QStringLiteral("a/broken.dat")), {});
    const QStringList dataFiles = {"a/x.dat", "b/x.dat", "a/y.dat", "b/z.dat", "a/broken.dat"};
    // The contents are kept from before the comparison, so that the last loop can show that
    // comparing leaves the scorers' files unchanged.
    QList<QByteArray> before;
    for (const QString &file : dataFiles)
        before << readFile(pathOf(file));

    // Scorer B's files named one by one, x.dat by mistake twice.
    const QStringList filesB = {pathOf(QStringLiteral("b/x.dat")),
                                pathOf(QStringLiteral("b/z.dat")),
                                pathOf(QStringLiteral("b/x.dat"))};
    MatchRun run;
    const AgreementReport report =
        ScorerAgreement::compare(ScoringSet::load({pathOf(QStringLiteral("a"))}),
                                 ScoringSet::load(filesB), run, SettingsSnapshot::fromSettings());

    // Only x.dat exists on both sides and only subject 1 occurs in both copies of it. That
    // subject's two pairs of story1 are all that is compared.
    QCOMPARE(report.filesCompared, 1);
    QCOMPARE(report.subjectsCompared, 1);
    QCOMPARE(report.storiesCompared, 2);
    QCOMPARE(report.disagreements.size(), 1);
    const AgreementReport::Disagreement &d = report.disagreements.first();
    QCOMPARE(d.story.trialcode, QStringLiteral("story1"));
    // Occurrences count from 0 within one trialcode, so 1 is the second story1.
    QCOMPARE(d.story.occurrence, 1);
    QCOMPARE(d.storyIndexA, 1);
    QCOMPARE(d.storyIndexB, 1);
    QCOMPARE(d.code, QStringLiteral("ach2"));
    QCOMPARE(d.countA, 1);
    QCOMPARE(d.countB, 2);

    QCOMPARE(report.unmatchedFiles.size(), 2);
    QCOMPARE(report.unmatchedFiles.at(0).scorer, Scorer::A);
    QCOMPARE(report.unmatchedFiles.at(0).place.fileName, QStringLiteral("y.dat"));
    QCOMPARE(report.unmatchedFiles.at(1).scorer, Scorer::B);
    QCOMPARE(report.unmatchedFiles.at(1).place.fileName, QStringLiteral("z.dat"));

    // Subjects 5 and 6 are not listed, because their whole files have no partner and are already
    // reported above. A gap is listed once, at the highest level where it occurs.
    QCOMPARE(report.unmatchedSubjects.size(), 2);
    QCOMPARE(report.unmatchedSubjects.at(0).scorer, Scorer::A);
    QCOMPARE(report.unmatchedSubjects.at(0).place.subjectId, QStringLiteral("2"));
    QCOMPARE(report.unmatchedSubjects.at(1).scorer, Scorer::B);
    QCOMPARE(report.unmatchedSubjects.at(1).place.subjectId, QStringLiteral("3"));

    // For the same reason the stories of subjects 2 and 3 do not appear here, only those of the
    // shared subject 1.
    QCOMPARE(report.unmatchedStories.size(), 2);
    const AgreementReport::Unmatched &storyOfA = report.unmatchedStories.at(0);
    QCOMPARE(storyOfA.scorer, Scorer::A);
    QCOMPARE(storyOfA.place.trialcode, QStringLiteral("story2"));
    // Occurrence and story index differ: this is the first story2, hence 0, but the third story of
    // the subject, hence index 2 below.
    QCOMPARE(storyOfA.place.occurrence, 0);
    QCOMPARE(storyOfA.storyIndex, 2);
    const AgreementReport::Unmatched &storyOfB = report.unmatchedStories.at(1);
    QCOMPARE(storyOfB.scorer, Scorer::B);
    QCOMPARE(storyOfB.place.trialcode, QStringLiteral("story1"));
    QCOMPARE(storyOfB.place.occurrence, 2);
    QCOMPARE(storyOfB.storyIndex, 2);

    QCOMPARE(report.skippedFiles.size(), 2);
    QCOMPARE(report.skippedFiles.at(0).scorer, Scorer::A);
    QCOMPARE(report.skippedFiles.at(0).filePath, pathOf(QStringLiteral("a/broken.dat")));
    QCOMPARE(report.skippedFiles.at(0).reason,
             QStringLiteral("Not enough data in file (only a header?)"));
    // The second mention of x.dat is reported as skipped instead of adding its stories twice. The
    // first mention was still loaded and compared.
    QCOMPARE(report.skippedFiles.at(1).scorer, Scorer::B);
    QCOMPARE(report.skippedFiles.at(1).filePath, pathOf(QStringLiteral("b/x.dat")));
    QVERIFY(!report.skippedFiles.at(1).reason.isEmpty());

    for (int i = 0; i < dataFiles.size(); ++i)
        QCOMPARE(readFile(pathOf(dataFiles.at(i))), before.at(i));
}

// 339 shared of 400 uses each: 678 / 800 = 0.8475 is below 0.85, and the
// summary must not show it as 0.85.
void TestScorerAgreement::judgedFigureShowsItsThirdDecimal()
{
    AgreementTally tally;
    // Three stories give each scorer 339 + 61 = 400 uses. The other two stories are coded by one
    // scorer only and share nothing, so the agreements stay at 339.
    tally.addStory(339, 339);
    tally.addStory(61, 0);
    tally.addStory(0, 61);
    AgreementReport report;
    report.filesCompared = 1;
    report.subjectsCompared = 3;
    report.storiesCompared = 3;
    // The presence tally is left empty and the ICC missing, so kappa and ICC read n/a in the row
    // below. The verdict then rests on the category agreement alone.
    report.codes = {{0, QStringLiteral("ach1"), tally, {}, std::nullopt}};
    AgreementReport::GroupRow group;
    group.tally = tally;
    group.subjectCount = 3;
    report.groups = {group};
    report.overall = tally;
    report.training = TrainingCriterion(0.85);

    const QStringList lines = simplifiedLines(AgreementReportWriter::summaryText(report));
    QVERIFY2(lines.contains("ach1 Group 1 400 400 339 0.848 n/a n/a below"),
             qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("Scorer B is the expert; training criterion 0.85."));
    // A criterion with three decimals is shown with them.
    report.training = TrainingCriterion(0.825);
    QVERIFY(AgreementReportWriter::summaryText(report).contains("training criterion 0.825."));
}

// The level column is the criterion that ends up in use: the stored value if it is accepted,
// otherwise 0.85. An empty warning means that none may be given.
void TestScorerAgreement::criterionOutsideItsRangeIsRefused_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<double>("level");
    QTest::addColumn<QString>("warning");

    const QString refused = QStringLiteral("ignored setting agreement/criterion (%1 is not above 0 "
                                           "and at most 1)");
    QTest::newRow("0") << QVariant(0.0) << 0.85 << refused.arg("0");
    QTest::newRow("1.5") << QVariant(1.5) << 0.85 << refused.arg("1.5");
    QTest::newRow("-0.1") << QVariant(-0.1) << 0.85 << refused.arg("-0.1");
    // Text that is no number has no value to quote, so its message lacks the part about the range.
    QTest::newRow("no number") << QVariant(QStringLiteral("high")) << 0.85
                               << QStringLiteral("ignored setting agreement/criterion");
    // The range includes its upper end and excludes 0, so 1 is accepted without a warning.
    QTest::newRow("1") << QVariant(1.0) << 1.0 << QString();
    QTest::newRow("0.7 as text") << QVariant(QStringLiteral("0.7")) << 0.7 << QString();
}

void TestScorerAgreement::criterionOutsideItsRangeIsRefused()
{
    QFETCH(QVariant, stored);
    QFETCH(double, level);
    QFETCH(QString, warning);

    appSettings()->setValue(SettingsKeys::agreementCriterion, stored);
    // Either expectation has to be in place before the setting is read below. An accepted value
    // fails on any warning; a refused one fails if its exact warning does not come.
    if (warning.isEmpty())
        QTest::failOnWarning(QRegularExpression(".*"));
    else
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QCOMPARE(
        TrainingCriterion::ofStored(SettingsSnapshot::fromSettings().agreementCriterion()).level(),
        level);
}

// Pins the whole text with its column widths and blank lines. Without a criterion the figures have
// two decimals, the code table has no ICC, and neither table has a verdict column.
void TestScorerAgreement::summaryText()
{
    const AgreementReport report = compareStudy();
    const QString expected = QStringLiteral(
        "Files compared     1\n"
        "Subjects compared  4\n"
        "Stories compared   6\n"
        "\n"
        "Code  Group    By A  By B  Agreements  Category agreement  Kappa\n"
        "ach1  Group 1     4     7           3                0.55   0.18\n"
        "ach2  Group 1     2     3           1                0.40   0.25\n"
        "aff1  Group 2     1     0           0                0.00   0.00\n"
        "pow1  Group 3     0     0           0                 n/a    n/a\n"
        "\n"
        "Group    By A  By B  Agreements  Category agreement  ICC(2,1)     r  Subjects  Kappa"
        "     ICC 95% CI       r 95% CI\n"
        "Group 1     6    10           4                0.50      0.64  0.80         4   0.33"
        "  [-0.16, 0.97]  [-0.70, 1.00]\n"
        "Group 2     1     0           0                0.00      0.00   n/a         4   0.00"
        "  [-0.88, 0.88]            n/a\n"
        "Group 3     0     0           0                 n/a       n/a   n/a         4    n/a"
        "            n/a            n/a\n"
        "Overall     7    10           4                0.47\n"
        "\n"
        "Disagreements: 8\n");
    QCOMPARE(AgreementReportWriter::summaryText(report), expected);
}

// Uses a report filled by hand, which needs no files and can hold cases the study does not have.
void TestScorerAgreement::summaryListsWhatOneScorerLacks()
{
    AgreementReport report;
    report.filesCompared = 1;
    report.subjectsCompared = 1;
    report.storiesCompared = 1;
    // The inner braces are file name, subject, trialcode and occurrence, and the last number is
    // the story index. A missing file or subject has empty fields below its level and -1 as the
    // index.
    report.unmatchedFiles = {{Scorer::B, {"z.dat", {}, {}, 0}, -1}};
    report.unmatchedSubjects = {{Scorer::A, {"x.dat", "2", {}, 0}, -1}};
    // Occurrence 0 is printed without a number, while occurrence 2 appears as "#3" in the expected
    // text.
    report.unmatchedStories = {{Scorer::A, {"x.dat", "1", "story2", 0}, 2},
                               {Scorer::B, {"x.dat", "1", "story1", 2}, 2}};
    // The reason contains a line break and a trailing space; both have to be folded away so that
    // each file keeps to one line of the list.
    report.skippedFiles = {
        {Scorer::A, "/data/a/notes.txt", "File not compatible:\nfield 'date' is missing \n"}};

    const QString expectedEnd = QStringLiteral("Disagreements: 0\n"
                                               "\n"
                                               "Only scorer A has:\n"
                                               "  x.dat, subject 2\n"
                                               "  x.dat, subject 1, story2\n"
                                               "\n"
                                               "Only scorer B has:\n"
                                               "  z.dat\n"
                                               "  x.dat, subject 1, story1 #3\n"
                                               "\n"
                                               "Not loaded:\n"
                                               "  A: /data/a/notes.txt: File not compatible: "
                                               "field 'date' is missing\n");
    const QString text = AgreementReportWriter::summaryText(report);
    QVERIFY2(text.endsWith(expectedEnd), qPrintable(text));
}

void TestScorerAgreement::tabSeparatedReport()
{
    AgreementReport report = compareStudy();
    // The study has no one-sided story and no skipped file, so one of each is added to give those
    // blocks a row to check.
    report.unmatchedStories.append({Scorer::B, {"study.dat", "4", "story1", 1}, 2});
    report.skippedFiles.append(
        {Scorer::A, "/data/a/notes.txt", "File not compatible:\nfield 'date' is missing \n"});

    const QString text = AgreementReportWriter::tabSeparatedText(report);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The columns of before first, the new ones after them.
    QVERIFY(lines.contains("Code\tGroup\tBy A\tBy B\tAgreements\tCategory agreement\tKappa"));
    QVERIFY(lines.contains("ach1\tGroup 1\t4\t7\t3\t0.5455\t0.1818"));
    QVERIFY(lines.contains("pow1\tGroup 3\t0\t0\t0\tn/a\tn/a"));
    QVERIFY(lines.contains("Group\tBy A\tBy B\tAgreements\tCategory agreement\tICC(2,1)\tr"
                           "\tSubjects\tKappa\tICC lower\tICC upper\tr lower\tr upper"));
    QVERIFY(lines.contains("Group 1\t6\t10\t4\t0.5000\t0.6400\t0.8000\t4\t0.3333\t-0.1566"
                           "\t0.9690\t-0.6970\t0.9956"));
    QVERIFY(lines.contains(
        "Group 2\t1\t0\t0\t0.0000\t0.0000\tn/a\t4\t0.0000\t-0.8783\t0.8783\tn/a\tn/a"));
    // Overall has no correlations, subject count, kappa or bounds. Its row is filled up with eight
    // empty cells so that it has the same 13 columns as the group rows.
    QVERIFY(lines.contains("Overall\t7\t10\t4\t0.4706\t\t\t\t\t\t\t\t"));
    // The 1 after story1 is the occurrence, counted from 1 in this text; the added story with
    // occurrence 1 accordingly shows a 2 below.
    QVERIFY(lines.contains("study.dat\t3\tstory1\t1\tach1\tGroup 1\t2\t1"
                           "\t=ach1 =ach1 =ach2\t=ach1 =ach2 =ach2"));
    QVERIFY(lines.contains("B\tstudy.dat\t4\tstory1\t2"));
    QVERIFY(lines.contains("A\t/data/a/notes.txt\tFile not compatible: field 'date' is missing"));

    // Each block: a title, a column-name line and rows of as many cells.
    const QStringList blocks = text.split(QStringLiteral("\n\n"));
    QCOMPARE(blocks.size(), 6);
    for (const QString &block : blocks) {
        const QStringList blockLines = block.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(blockLines.size() >= 2);
        const int columns = int(blockLines.at(1).count(QLatin1Char('\t')));
        for (int i = 2; i < blockLines.size(); ++i)
            QCOMPARE(blockLines.at(i).count(QLatin1Char('\t')), columns);
    }

    const QString reportPath = pathOf(QStringLiteral("report.tsv"));
    QString error;
    QVERIFY(AgreementReportWriter::writeTabSeparated(report, reportPath, error));
    // The file adds how it was made.
    const QString written = QString::fromUtf8(readFile(reportPath));
    // The file starts with exactly the text returned above, and the section on its making only
    // follows it.
    QVERIFY(written.startsWith(text + "\nHow it was made\nProgram\tQuillmar " QUILLMAR_VERSION
                                      "\nExport\tagreement report\nMade (UTC)\t"));
    // Adding 1 skips the line break in front of the title. The title is then entry 0 and the time
    // of making entry 3, after program and export.
    const QStringList about =
        written.mid(written.indexOf("\nHow it was made\n") + 1).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(QRegularExpression("^Made \\(UTC\\)\t\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$")
                 .match(about.at(3))
                 .hasMatch(),
             qPrintable(about.at(3)));
    // The expected size and checksum are worked out from the file itself, so the entry identifies
    // the very data that were compared.
    const QByteArray study = readFile(pathOf(QStringLiteral("a/study.dat")));
    QVERIFY2(about.contains(
                 QStringLiteral("Data file of scorer A\tstudy.dat, %1 bytes, SHA-256 %2")
                     .arg(study.size())
                     .arg(QString::fromLatin1(
                         QCryptographicHash::hash(study, QCryptographicHash::Sha256).toHex()))),
             qPrintable(about.join('\n')));
    QVERIFY(about.contains("Subjects compared\t4"));
    QVERIFY(about.contains("Stories compared\t6"));
    QVERIFY(about.contains("Code syntax\t=[code]"));
    QVERIFY(about.contains("Group 1\tGroup 1: ach1 ach2"));
    QVERIFY(about.contains("Row filter\tstories are the rows whose trialcode matches story*"));
}

// The folder "missing" is never created, so the file cannot be opened. The writer has to return
// false with a message and leave no file behind.
void TestScorerAgreement::unwritableReportKeepsNothing()
{
    const QString reportPath = pathOf(QStringLiteral("missing/report.tsv"));
    QString error;
    QVERIFY(!AgreementReportWriter::writeTabSeparated(AgreementReport(), reportPath, error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(reportPath));
}

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestScorerAgreement)
#include "tst_scoreragreement.moc"
