/*
 * Runs the command line tool in a temporary folder and compares its output, files and exit status
 * with fixed text or with what the application's own functions compute in this process. init()
 * writes two data files and stores the same settings twice, in settings.ini for the child process
 * and in reference.ini for the functions called here; cleanup() releases them. cli() starts the
 * tool, and loadReference() loads the same files for the in-process side. The expected status is 0
 * for success, 1 for a failure, 2 for a result with warnings or findings, and 64 for a wrong
 * command line.
 */
#include "clitesting.h"
#include "core/agreement/agreementreportwriter.h"
#include "core/agreement/scoreragreement.h"
#include "core/agreement/scoringset.h"
#include "core/coding/matchrun.h"
#include "core/coding/settingssnapshot.h"
#include "core/export/clipboardtext.h"
#include "core/export/counttable.h"
#include "core/export/responsefiles.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "core/storage/inplacecopy.h"
#include "datafiletesting.h"
#include "matchlimittesting.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Runs the built quillmar-cli on data files written here and holds its output
// against what the window's own functions make of the same files and settings.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init() and cleanup() around each test function and each row of its _data
    // function, so a test may change files and settings freely.
    void init();
    void cleanup();

    void countTableIsTheWindowsTable_data();
    void countTableIsTheWindowsTable();
    void countTableWarnsOfLeftOutStories();
    void scoresOfEveryStoryWithResiduals();
    void scoresFollowTheScoringRule();
    void scoresRefused_data();
    void scoresRefused();
    void clipboardTextIsTheWindowsText();
    void responseFilesAreTheWindowsFiles();
    void importOfUnchangedTextLeavesTheFilesAsTheyWere();
    void importWritesTheTextAndPrintsItsWarnings();
    void importReportsDataFilesThatCouldNotBeSaved();
    void check_data();
    void check();
    void checkWarnsOfFilesThatEditsCannotBeSavedInto();
    void checkKeepsAFileThatChangedSinceAStaleInPlaceCopy();
    void failingFilesAreReportedAndSkipped();
    void missingSettingsTakeTheDialogsDefaultsAndTheFileStaysUntouched();
    void rowFilterFieldTheDialogDoesNotOfferFindsNoStories();
    void settingOfAnotherTypeIsIgnoredWithAWarning();
    void noProgressWhenStandardErrorIsNoTerminal();
    void agreementComparesTheScorersFiles();
    void agreementExitStatus_data();
    void agreementExitStatus();
    void agreementAgainstAnExpert();
    void agreementRefusesACriterionOutsideItsRange_data();
    void agreementRefusesACriterionOutsideItsRange();
    void agreementWritesAConsensusCopy_data();
    void agreementWritesAConsensusCopy();
    void usageErrors_data();
    void usageErrors();
    void outputThatCannotBeWritten_data();
    void outputThatCannotBeWritten();
    void historyListsEveryEntryOfTheJournal();
    void changedWordsListsStoriesWhoseWordsChanged();
    void changedWordsStopsAtASlowCodeSyntax();
    void restoreOriginalSetsTheResponseBack();
    void restoreOriginalRefusesAStoryThatIsNotThere_data();
    void restoreOriginalRefusesAStoryThatIsNotThere();
    void journalOfAnotherFileOfTheNameIsNotApplied();
    void helpAndVersion_data();
    void helpAndVersion();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    using Run = CliTesting::Run;

    // Arguments are passed on as they are: a test adds settingsArgument() itself, after the
    // command name, unless it wants a run without a settings file or with another one.
    Run cli(const QStringList &arguments) const;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList settingsArgument() const { return {QStringLiteral("--settings"), m_cliSettings}; }
    // The pointers lead into m_reference, so they hold until cleanup() clears that map.
    QList<const SubjectFile *> loadReference(const QStringList &names);

    // Working directory of the tool's runs, which is why the tests can pass bare names such as
    // a.dat and still get them echoed back unchanged in messages.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of the settings file for the child process. Tests that need another value write to this
    // file before they call cli().
    QString m_cliSettings;
    // Settings for the functions called in this process. They live in a file of their own, so a
    // test that changes one side has to change the other as well wherever the two results are
    // compared.
    std::unique_ptr<AppSettings> m_referenceSettings;
    // Owns the subjects that loadReference() hands out.
    SubjectMap m_reference;
};

namespace {

using DataFileTesting::readFile;
using DataFileTesting::writeFile;
using FixtureFiles::filesIn;

// The last column, note, is optional: oneSubject below lacks it, and an import that brings a note
// has to add it.
const QByteArray header =
    "date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse\tnote";

// Two subjects in one file, one of them with two stories of one trialcode, and
// a row that is no story. CR LF line ends and no line end after the last row,
// as the write-back writes them, so that saving unchanged values changes no byte.
const QByteArray twoSubjects =
    header + "\r\n"
             "3/5/2011\t10:22:31\t17\t1\t1\tintro\tpractice\tnot =ach a story\t\r\n"
             "3/5/2011\t10:22:31\t17\t2\t2\tstories\tstory1\tHe wanted =ach to win =pow\tcheck the "
             "ending\r\n"
             "3/5/2011\t10:22:31\t9\t2\t1\tstories\tstory1\tShe did nicht care =aff\t\r\n"
             "3/5/2011\t10:22:31\t17\t3\t3\tstories\tstory2\tnicht nicht =ach=ach\t\r\n"
             "3/5/2011\t10:22:31\t9\t3\t2\tstories\tstory2\t  leading blanks\tfine\r\n"
             "3/5/2011\t10:22:31\t9\t4\t3\tstories\tstory1\tthe first again =ach\t";

// No note column, and a response in Windows-1252 (u with diaeresis).
const QByteArray oneSubject = "date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\t"
                              "response\r\n"
                              "4/5/2011\t09:00:00\t10\t1\t1\tstories\tstory1\tGr\xfc"
                              "be =ach nicht\r\n"
                              "4/5/2011\t09:00:00\t10\t1\t2\tstories\tstory3\tno codes here";

// Expected whenever a.dat goes into a count table: subject 9 has two stories named story1, and the
// second is left out. Such a run ends with status 2 instead of 0.
const QByteArray oneStoryLeftOut =
    "quillmar-cli count-table: warning: 1 later story that shares a trialcode with an earlier "
    "story of its subject is left out of the count table, which counts the first story of each "
    "trialcode. The scores export counts every story.\n";

// A header without a data row, which the loader refuses. Tests also append a row of the wrong
// length to it.
const QByteArray headerOnly = "date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\t"
                              "response";

// Every key the start-up settings pass stores, so that nothing is left to complete.
const QList<QPair<QString, QVariant>> completeSettings = {
    {SettingsKeys::sortTrials.key, true},
    {SettingsKeys::rowFilterField.key, QStringLiteral("trialcode")},
    {SettingsKeys::rowFilterRegExp.key, QStringLiteral("story*")},
    {SettingsKeys::codeSyntax.key, QStringLiteral("=[code]")},
    {SettingsKeys::words.key, QStringLiteral("nicht care")},
    {SettingsKeys::exportCode.key,
     QStringLiteral("[SUBJECT]_[DATE]_[TIME]_[TRIALCODE]_[TRIALNUM].txt")},
    {SettingsKeys::legalCodes(0).key, QStringLiteral("ach aff")},
    {SettingsKeys::legalCodes(1).key, QStringLiteral("pow")},
    {SettingsKeys::legalCodes(2).key, QString()},
    {SettingsKeys::legalCodes(3).key, QString()},
    {SettingsKeys::legalCodes(4).key, QString()},
    {SettingsKeys::legalCodes(5).key, QString()},
    {SettingsKeys::legalCodes(6).key, QString()},
    {SettingsKeys::legalCodes(7).key, QString()},
};

// Takes any QSettings so that the tool's file and the settings of this process get identical
// values; a comparison of their results means nothing otherwise.
void applySettings(QSettings &store)
{
    for (const auto &[key, value] : completeSettings)
        store.setValue(key, value);
}

// Root passes over permission bits, so a read-only file or folder would not make a write fail.
// Tests that rely on such a failure skip themselves when this is true.
bool runsAsRoot()
{
    return geteuid() == 0;
}

} // namespace

void TestCli::init()
{
    // A new folder per test. QTemporaryDir deletes it with its contents when the pointer is reset
    // or replaced.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    writeFile(path(QStringLiteral("a.dat")), twoSubjects);
    writeFile(path(QStringLiteral("b.dat")), oneSubject);

    m_cliSettings = path(QStringLiteral("settings.ini"));
    {
        // The store must go out of scope before a test starts the tool, because its destructor is
        // what writes the values to settings.ini.
        QSettings store(m_cliSettings, QSettings::IniFormat);
        applySettings(store);
    }
    // Created before appSettings() is used on the next line, and on a file inside the temporary
    // folder, so that the user's own settings play no part.
    m_referenceSettings = std::make_unique<AppSettings>(path(QStringLiteral("reference.ini")));
    applySettings(*appSettings());
}

void TestCli::cleanup()
{
    // Released in this order: first the loaded subjects, then the settings, and the folder last,
    // since it still holds the files that the other two were made from.
    m_reference.clear();
    m_referenceSettings.reset();
    m_dir.reset();
}

// Starts the tool, waits for it and collects its exit code and both output streams. A run that
// does not start, crashes or takes longer than 60 seconds gives back a Run that nothing was filled
// into, so the comparisons in the test fail instead of the test hanging.
TestCli::Run TestCli::cli(const QStringList &arguments) const
{
    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    // Journals of read-only folders go to the data location: here, not the user's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The same folder is set by hand in checkKeepsAFileThatChangedSinceAStaleInPlaceCopy(), which
    // has to leave a copy where the tool will look for it. The two paths must stay equal.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("xdg")));
    process.setProcessEnvironment(environment);
    // QUILLMAR_CLI is a macro that holds the program's path as a string. The arguments go over as
    // a list without a shell, so blanks and characters such as * need no quoting.
    process.start(QStringLiteral(QUILLMAR_CLI), arguments);
    Run run;
    // The exit code means something only after a normal exit, hence the second condition. On a
    // timeout the QProcess destructor kills the child that is still running.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The subjects as the window holds them, in the order its list shows them.
QList<const SubjectFile *> TestCli::loadReference(const QStringList &names)
{
    // Loads in the order given, as the tool does with its arguments, into the same map.
    for (const QString &name : names) {
        // QVERIFY cannot be used here, because on failure it returns without a value and this
        // method has to return a list. qFatal ends the whole test program instead, which suits a
        // fixture that is itself broken.
        if (!DataFileTesting::load(services.context(), path(name), m_reference))
            qFatal("cannot load the fixture %s", qPrintable(name));
    }
    // The map's order replaces the order of loading. With a.dat and b.dat the subjects come as 10,
    // 17, 9, which is text order and neither numeric nor by file.
    QList<const SubjectFile *> subjects;
    for (const SubjectFile &subject : std::as_const(m_reference))
        subjects << &subject;
    return subjects;
}

// Both ways out have to give the same bytes, so one test body serves them and the flag picks where
// to look.
void TestCli::countTableIsTheWindowsTable_data()
{
    QTest::addColumn<bool>("toFile");
    QTest::newRow("standard output") << false;
    QTest::newRow("file") << true;
}

void TestCli::countTableIsTheWindowsTable()
{
    QFETCH(bool, toFile);
    MatchRun matching;
    // The expected table is computed from the same two files and equal settings by the
    // application's own code, so the test needs no edit when the table's layout changes, but it
    // would not notice an error that both sides share.
    const QStringList lines = CountTable::countTableLines(
        loadReference({QStringLiteral("a.dat"), QStringLiteral("b.dat")}), matching,
        SettingsSnapshot::fromSettings());
    const QString expectedPath = path(QStringLiteral("expected.txt"));
    // The lines go through the application's own writer, which settles line ends and encoding, so
    // the later comparison is one of bytes.
    QVERIFY(CountTable::writeCountTable(expectedPath, lines));

    const QString outPath = path(QStringLiteral("table.txt"));
    // Without -o the table goes to standard output.
    const QStringList output = toFile ? QStringList{QStringLiteral("-o"), outPath} : QStringList();
    const Run run = cli(QStringList{QStringLiteral("count-table")} + settingsArgument() + output +
                        QStringList{QStringLiteral("a.dat"), QStringLiteral("b.dat")});

    // Subject 9 has two stories story1: the table keeps its bytes and says so.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, oneStoryLeftOut);
    QCOMPARE(toFile ? readFile(outPath) : run.out, readFile(expectedPath));
    // With -o, nothing may appear on standard output besides the file. Without it this line
    // compares two empty arrays and the line above does the work.
    QCOMPARE(toFile ? run.out : QByteArray(), QByteArray());
}

// Covers the plural wording and the count. Subject 5 has three stories with the trialcode story,
// of which the first is counted and 3 - 1 = 2 are left out; subject 6 has a single one and adds
// nothing.
void TestCli::countTableWarnsOfLeftOutStories()
{
    writeFile(path(QStringLiteral("c.dat")),
              header + "\r\n"
                       "3/5/2011\t10:22:31\t5\t1\t1\tstories\tstory\tone\t\r\n"
                       "3/5/2011\t10:22:31\t5\t2\t2\tstories\tstory\ttwo\t\r\n"
                       "3/5/2011\t10:22:31\t5\t3\t3\tstories\tstory\tthree\t\r\n"
                       "3/5/2011\t10:22:31\t6\t1\t1\tstories\tstory\tfour\t");

    const Run shared = cli(QStringList{QStringLiteral("count-table")} + settingsArgument() +
                           QStringList{QStringLiteral("c.dat")});
    QCOMPARE(shared.exitCode, 2);
    QCOMPARE(shared.err,
             QByteArray("quillmar-cli count-table: warning: 2 later stories that share a "
                        "trialcode with an earlier story of their subject are left out of the "
                        "count table, which counts the first story of each trialcode. The scores "
                        "export counts every story.\n"));
    // The lines are joined by newlines with none at the end, so two newlines mean three lines, one
    // more than the two subjects. The left-out stories therefore add no lines of their own.
    QCOMPARE(shared.out.count('\n'), 2);

    // b.dat has two stories of one subject too, but their trialcodes story1 and story3 differ.
    // This shows that the warning hangs on the shared trialcode and not on the number of stories.
    const Run distinct = cli(QStringList{QStringLiteral("count-table")} + settingsArgument() +
                             QStringList{QStringLiteral("b.dat")});
    QCOMPARE(distinct.exitCode, 0);
    QCOMPARE(distinct.err, QByteArray());
}

// Exports one row per subject and checks counts exactly and residuals within a tolerance. The rule
// is switched off through a temporary QSettings, whose destructor writes the file at the end of
// that statement and so before the tool starts.
void TestCli::scoresOfEveryStoryWithResiduals()
{
    // Every code counts, so that the sums are those R was given.
    QSettings(m_cliSettings, QSettings::IniFormat)
        .setValue(SettingsKeys::sentenceRule, QStringLiteral("none"));
    const QString target = path(QStringLiteral("scores.csv"));
    const Run run =
        cli(QStringList{QStringLiteral("scores"), QStringLiteral("--level"),
                        QStringLiteral("subject"), QStringLiteral("-o"), target} +
            settingsArgument() + QStringList{QStringLiteral("a.dat"), QStringLiteral("b.dat")});

    // The warning about few subjects alone turns the status into 2; the file is written all the
    // same.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray("quillmar-cli scores: warning: The residuals rest on 3 subjects "
                                 "only: below about 30 subjects the regression on word count is "
                                 "unstable.\n"));
    const QList<QByteArray> lines = readFile(target).split('\n');
    // The header, three subjects and the empty piece after the last line end make five.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0),
             QByteArray("file,subject,stories,wc,Group_1_sum,Group_1_codes,Group_1_per1000,"
                        "Group_1_resid,Group_1_resid_robust,Group_2_sum,Group_2_codes,"
                        "Group_2_per1000,Group_2_resid,Group_2_resid_robust\r"));
    // Subject 9's second story1 counts; residuals as R's lm() and MASS::rlm() give them.
    const QList<QList<QByteArray>> counts = {{"b.dat", "10", "2", "5", "1", "200"},
                                             {"a.dat", "17", "2", "6", "3", "500"},
                                             {"a.dat", "9", "3", "9", "2", "222.22222222222223"}};
    // The ordinary residuals can be worked by hand. Word counts 5, 6, 9 and Group_1 sums 1, 3, 2
    // have the means 6.667 and 2 and a slope of 1 / 8.667 = 0.1154. Subject 10 is thus expected at
    // 2 - 1.667 × 0.1154 = 1.8077, and its residual is 1 - 1.8077 = -0.8077. The four columns are
    // ordinary and robust for group 1, then the same for group 2.
    const QList<QList<double>> residuals = {
        {-0.80769230769230749, -0.8076923076923086, -0.46153846153846168, -0.46153846153846162},
        {1.0769230769230764, 1.0769230769230762, 0.61538461538461531, 0.61538461538461542},
        {-0.26923076923076916, -0.26923076923076916, -0.15384615384615383, -0.15384615384615374}};
    for (int r = 0; r < 3; ++r) {
        // The split at '\n' leaves a '\r' at the end of each row; trimmed() removes it, or the
        // last cell would carry it.
        const QList<QByteArray> cells = lines.at(r + 1).trimmed().split(',');
        QCOMPARE(cells.size(), 14);
        // The first five cells are file, subject, stories, words and scored sum. For subject 17
        // the words are 4 in "He wanted to win" and 2 in "nicht nicht", so 6 without the codes;
        // the practice row is no story and stays out.
        QCOMPARE(cells.mid(0, 5), counts.at(r).mid(0, 5));
        // Under no rule the scored codes are all codes.
        QCOMPARE(cells.at(5), counts.at(r).at(4));
        // Codes per 1000 words: subject 10 has 1 code in 5 words, which gives 200, and subject 17
        // has 3 in 6, which gives 500.
        QCOMPARE(cells.at(6), counts.at(r).at(5));
        // Cells 7 and 8 hold the two residuals of group 1. Cells 12 and 13 hold those of group 2,
        // five columns further on.
        const QList<double> values = {cells.at(7).toDouble(), cells.at(8).toDouble(),
                                      cells.at(12).toDouble(), cells.at(13).toDouble()};
        // Odd k are the robust residuals. They come from an iterative fit that stops when it is
        // near enough, so they get the wider tolerance of 1e-6, while the ordinary ones must agree
        // within 1e-9.
        for (int k = 0; k < 4; ++k)
            QVERIFY2(std::abs(values.at(k) - residuals.at(r).at(k)) < (k % 2 ? 1e-6 : 1e-9),
                     lines.at(r + 1));
    }
    // The last row ends with a line end as well, unlike the data files written above.
    QCOMPARE(lines.at(4), QByteArray());
}

// The scored sum leaves out what check-codes finds against the rule, and the
// export says how many codes that is.
void TestCli::scoresFollowTheScoringRule()
{
    const QString target = path(QStringLiteral("stories.csv"));
    // No rule is stored by init(), so this run goes by the default, which the warning names as
    // oncePerSentence.
    const Run run = cli(QStringList{QStringLiteral("scores"), QStringLiteral("--level"),
                                    QStringLiteral("story"), QStringLiteral("-o"), target} +
                        settingsArgument() + QStringList{QStringLiteral("a.dat")});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err,
             QByteArray("quillmar-cli scores: warning: Stories with codes against the "
                        "scoring rule \"oncePerSentence\": 1, with 1 such codes. The "
                        "code columns and the _codes columns count them; the _sum "
                        "columns and the sentence rows do not. check-codes lists them.\n"));
    // Cross-check between two commands: the one code that the export leaves out of the sum must be
    // the one that check-codes lists, or the hint at the end of the warning would mislead.
    const Run check = cli(QStringList{QStringLiteral("check-codes")} + settingsArgument() +
                          QStringList{QStringLiteral("a.dat")});
    QCOMPARE(check.out.count("repeated-in-sentence"), 1);

    const QList<QByteArray> lines = readFile(target).split('\n');
    QCOMPARE(lines.at(0), QByteArray("file,subject,trialcode,occurrence,position,blocknum,wc,"
                                     "sentences,ach,aff,pow,Group_1_sum,Group_1_codes,"
                                     "Group_2_sum,Group_2_codes\r"));
    // "nicht nicht =ach=ach": two codes, one scored.
    QCOMPARE(lines.at(2), QByteArray("a.dat,17,story2,1,2,3,2,1,2,0,0,1,2,0,0\r"));
}

// Two kinds of refusal: status 64 for a command line that cannot be carried out as written, and
// status 1 for a proper command that fails on the files it meets.
void TestCli::scoresRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("no level") << QStringList{"-o", "s.csv", "a.dat"} << 64
                              << QByteArray("quillmar-cli scores: no --level given (see "
                                            "'quillmar-cli scores --help')\n");
    QTest::newRow("unknown level")
        << QStringList{"--level", "person", "-o", "s.csv", "a.dat"} << 64
        << QByteArray("quillmar-cli scores: unknown level 'person' (one of story, subject, "
                      "sentence) (see 'quillmar-cli scores --help')\n");
    QTest::newRow("no output") << QStringList{"--level", "story", "a.dat"} << 64
                               << QByteArray("quillmar-cli scores: no output file given (-o OUT) "
                                             "(see 'quillmar-cli scores --help')\n");
    QTest::newRow("unknown format")
        << QStringList{"--level", "story", "--format", "xls", "-o", "s.xls", "a.dat"} << 64
        << QByteArray("quillmar-cli scores: unknown format 'xls' (one of csv, tsv, xlsx, sav) "
                      "(see 'quillmar-cli scores --help')\n");
    // The format is taken from the output's suffix when --format is absent, and .txt stands for
    // none of the four. A wrong guess would write a file in a format nobody asked for.
    QTest::newRow("a suffix that names no format")
        << QStringList{"--level", "story", "-o", "s.txt", "a.dat"} << 64
        << QByteArray("quillmar-cli scores: the output's suffix names no format: give --format "
                      "(one of csv, tsv, xlsx, sav) (see 'quillmar-cli scores --help')\n");
    // The message stops after the colon because the reason that follows it depends on the system.
    QTest::newRow("into a missing folder")
        << QStringList{"--level", "story", "-o", "missing/s.sav", "a.dat"} << 1
        << QByteArray("quillmar-cli scores: Cannot write missing/s.sav: ");
    // --format csv is given because .dat names no format: without it the run would stop at the
    // usage error of the row above and never reach the check for data files.
    QTest::newRow("over a loaded data file")
        << QStringList{"--level", "story", "--format", "csv", "-o", "a.dat", "a.dat"} << 1
        << QByteArray("quillmar-cli scores: a.dat is one of the data files; an export never "
                      "writes over one.\n");
    // The only file fails to load, so two lines are due: first the loader's about the file, then
    // the command's about having nothing to export.
    QTest::newRow("no subjects") << QStringList{"--level", "story", "-o", "s.csv", "header.dat"}
                                 << 1
                                 << QByteArray(
                                        "header.dat: Not enough data in file (only a header?)\n"
                                        "quillmar-cli scores: There are no subjects to export.\n");
}

void TestCli::scoresRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    writeFile(path(QStringLiteral("header.dat")), headerOnly);
    // Taken after header.dat is written, so that the comparison at the end sees just what the tool
    // did, be it a new file or a changed one.
    const QMap<QString, QByteArray> before = filesIn(m_dir->path());

    const Run run = cli(QStringList{QStringLiteral("scores")} + settingsArgument() + arguments);

    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.startsWith(message), run.err);
    // Messages with a line end state their full number of lines. The one cut off before the
    // system's reason has none and still stands for one line.
    QCOMPARE(run.err.count('\n'), message.count('\n') > 0 ? message.count('\n') : 1);
    // Nothing written, nothing changed.
    QCOMPARE(filesIn(m_dir->path()), before);
}

// Holds the printed text against that of the application. The response in b.dat is stored as
// Windows-1252, so the comparison with toUtf8() also shows that the tool prints UTF-8 whatever the
// encoding of the file.
void TestCli::clipboardTextIsTheWindowsText()
{
    const QString expected = ClipboardText::forSubjects(
        loadReference({QStringLiteral("a.dat"), QStringLiteral("b.dat")}));

    const Run run = cli(QStringList{QStringLiteral("clipboard-text")} + settingsArgument() +
                        QStringList{QStringLiteral("a.dat"), QStringLiteral("b.dat")});

    // Subject 9's two stories of one trialcode cause no warning here, unlike in the count table.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, expected.toUtf8());
}

void TestCli::responseFilesAreTheWindowsFiles()
{
    const QString expectedFolder = path(QStringLiteral("expected"));
    QVERIFY(QDir().mkpath(expectedFolder));
    const QList<const SubjectFile *> subjects =
        loadReference({QStringLiteral("a.dat"), QStringLiteral("b.dat")});
    // The export returns a list that is empty when it met no trouble; checking it ensures that the
    // expected folder is complete before it serves as the measure.
    for (const SubjectFile *subject : subjects)
        QCOMPARE(ResponseFiles::exportResponseFiles(*subject, QDir(expectedFolder),
                                                    SettingsSnapshot::fromSettings().exportCode()),
                 QStringList());
    const QString outFolder = path(QStringLiteral("out"));
    // The target folder has to exist beforehand: the tool refuses a missing one, as
    // outputThatCannotBeWritten_data() shows.
    QVERIFY(QDir().mkpath(outFolder));

    const Run run = cli(QStringList{QStringLiteral("export-responses")} + settingsArgument() +
                        QStringList{QStringLiteral("--to"), QStringLiteral("out"),
                                    QStringLiteral("a.dat"), QStringLiteral("b.dat")});

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray());
    const QMap<QString, QByteArray> expected = filesIn(expectedFolder);
    // One file per story, 5 from a.dat and 2 from b.dat. The fixed number keeps the next line from
    // passing on two empty folders.
    QCOMPARE(expected.size(), 7);
    // Names and contents are compared together, so a file with the right text under a wrong name
    // fails too.
    QCOMPARE(filesIn(outFolder), expected);
}

// Exports the text and imports it again unedited. The files must stay equal to the byte, which is
// what lets a scorer edit one story of a large text without the others being touched.
void TestCli::importOfUnchangedTextLeavesTheFilesAsTheyWere()
{
    const QStringList files = {QStringLiteral("a.dat"), QStringLiteral("b.dat")};
    const Run copy =
        cli(QStringList{QStringLiteral("clipboard-text")} + settingsArgument() + files);
    QCOMPARE(copy.exitCode, 0);
    // The output is written back as raw bytes, with no decoding in between, just as a redirect in
    // a shell would do.
    writeFile(path(QStringLiteral("stories.txt")), copy.out);

    const Run run =
        cli(QStringList{QStringLiteral("import-text")} + settingsArgument() +
            QStringList{QStringLiteral("--from"), QStringLiteral("stories.txt")} + files);

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(readFile(path(QStringLiteral("a.dat"))), twoSubjects);
    // The bytes show two things at once: the ü went out as UTF-8 and is still the one byte \xfc in
    // the file, and no empty note column was added, since no note came in.
    QCOMPARE(readFile(path(QStringLiteral("b.dat"))), oneSubject);
}

// One good story and two bad ones in a single text. The good one is written, and the others are
// named without stopping the import.
void TestCli::importWritesTheTextAndPrintsItsWarnings()
{
    // A byte-order mark and CR LF line ends, as an editor may save the text.
    const QByteArray text = "\xef\xbb\xbf#response: b.dat/10/story3\r\n"
                            "#note: read again\r\n"
                            "now =pow with a code\r\n"
                            "\r\n"
                            "#response: b.dat/10\r\n"
                            "broken\r\n"
                            "#response: b.dat/99/story1\r\n"
                            "nobody\r\n";
    writeFile(path(QStringLiteral("edited.txt")), text);

    // Only b.dat is loaded. "b.dat/10" lacks its trialcode and counts as a broken header, while
    // "b.dat/99/story1" is well formed but names a subject that the file does not have.
    const Run run = cli(QStringList{QStringLiteral("import-text")} + settingsArgument() +
                        QStringList{QStringLiteral("--from"), QStringLiteral("edited.txt"),
                                    QStringLiteral("b.dat")});

    // Status 2 although the file was saved, so that a script notices the skipped stories. The
    // warnings are the command's result and go to standard output; standard error stays empty.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray("header broken: #response: b.dat/10\n"
                                 "#response: b.dat/99/story1 couldn't be processed. Subject "
                                 "not found\n"));
    QCOMPARE(run.err, QByteArray());
    // The note brings the column with it: the header gains the field, story1 gets an empty cell to
    // keep its row as long as the others, and story3 takes the text. The byte-order mark, the CR
    // LF ends and the blank line before the next header are not part of the response.
    QCOMPARE(readFile(path(QStringLiteral("b.dat"))),
             QByteArray("date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse\t"
                        "note\r\n"
                        "4/5/2011\t09:00:00\t10\t1\t1\tstories\tstory1\tGr\xfc"
                        "be =ach nicht\t\r\n"
                        "4/5/2011\t09:00:00\t10\t1\t2\tstories\tstory3\tnow =pow with a code\t"
                        "read again"));
}

void TestCli::importReportsDataFilesThatCouldNotBeSaved()
{
    if (runsAsRoot())
        QSKIP("root writes into read-only files");
    const QString dataFile = path(QStringLiteral("b.dat"));
    // The file can still be read, so loading works and the failure comes when the change is to be
    // saved.
    QVERIFY(QFile::setPermissions(dataFile, QFileDevice::ReadOwner));
    writeFile(path(QStringLiteral("edited.txt")), "#response: b.dat/10/story3\nchanged\n");

    const Run run = cli(QStringList{QStringLiteral("import-text")} + settingsArgument() +
                        QStringList{QStringLiteral("--from"), QStringLiteral("edited.txt"),
                                    QStringLiteral("b.dat")});

    // Status 1 and not 2, because the scorer's edit is not in the file.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.startsWith("Could not save ") && run.out.contains("b.dat: "), run.out);
    QVERIFY2(run.err.contains("quillmar-cli import-text: a data file could not be saved\n"),
             run.err);
    // A save that fails must leave the old contents whole, not a file cut short.
    QCOMPARE(readFile(dataFile), oneSubject);
}

// One line per file, in the order of the command line and under the name given there. A file that
// does not load turns the status into 1 without keeping the next ones from being checked.
void TestCli::check_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("loaded files")
        << QStringList{"a.dat", "b.dat"}
        << QByteArray("a.dat: 2 subjects, 5 stories\nb.dat: 1 subject, 2 stories\n") << 0;
    QTest::newRow("header only") << QStringList{"header.dat", "a.dat"}
                                 << QByteArray(
                                        "header.dat: Not enough data in file (only a header?)\n"
                                        "a.dat: 2 subjects, 5 stories\n")
                                 << 1;
    QTest::newRow("rows out of line")
        << QStringList{"ragged.dat"}
        << QByteArray("ragged.dat: Table not consistet. (Tabs/Newlines messed up?)\n") << 1;
    // The two missing fields appear in one message, so the user need not run the check again after
    // each repair.
    QTest::newRow("required fields missing")
        << QStringList{"survey.dat"}
        << QByteArray("survey.dat: File not compatible: field 'blocknum' is missing; field "
                      "'response' is missing\n")
        << 1;
    QTest::newRow("missing file") << QStringList{"missing.dat"}
                                  << QByteArray("missing.dat: No such file.\n") << 1;
    // Told apart from the missing file above: the file is there but gives no bytes.
    QTest::newRow("empty file") << QStringList{"empty.dat"}
                                << QByteArray("empty.dat: The file cannot be read, or it is "
                                              "empty.\n")
                                << 1;
    // Read as a file, a pipe without a writer would make the run wait forever.
    QTest::newRow("pipe") << QStringList{"pipe.dat", "a.dat"}
                          << QByteArray("pipe.dat: This is no regular file (it is a device, a pipe "
                                        "or a socket), so it was not read.\n"
                                        "a.dat: 2 subjects, 5 stories\n")
                          << 1;
    // "./a.dat" is another spelling of a.dat. The comparison therefore has to go by the file
    // itself and not by the text of the argument.
    QTest::newRow("same file twice")
        << QStringList{"a.dat", "./a.dat"}
        << QByteArray("a.dat: 2 subjects, 5 stories\n./a.dat: This file is already loaded.\n") << 1;
    // The two files are separate on disk, but subjects are known by file name and subject, so
    // loading both would mix them up. The bytes are equal here; the clash of names is what counts.
    QTest::newRow("same names in another folder")
        << QStringList{"a.dat", "other/a.dat"}
        << QByteArray("a.dat: 2 subjects, 5 stories\nother/a.dat: Subjects of this file have the "
                      "same names as those of a loaded file in another folder; rename one of the "
                      "files to load both.\n")
        << 1;
}

// Writes the special files for each row, whether the row uses them or not, since init() starts
// from an empty folder.
void TestCli::check()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, expected);
    QFETCH(int, exitCode);
    writeFile(path(QStringLiteral("header.dat")), headerOnly);
    // The header has 8 fields and the row below it 3 cells.
    writeFile(path(QStringLiteral("ragged.dat")), headerOnly + "\r\n1\t2\t3");
    writeFile(path(QStringLiteral("survey.dat")),
              "date\ttime\tsubject\ttrialnum\tblockcode\ttrialcode\r\n1\t2\t3\t4\t5\t6");
    writeFile(path(QStringLiteral("empty.dat")), QByteArray());
    writeFile(path(QStringLiteral("other/a.dat")), twoSubjects);
    // Creates a named pipe that has no writer. A tool that opened it for reading would block until
    // cli() gives up.
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.dat"))).constData(), 0600), 0);

    const Run run = cli(QStringList{QStringLiteral("check")} + settingsArgument() + files);

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, expected);
    // What is wrong with a file is the answer to this command, so it goes to standard output and
    // standard error stays empty.
    QCOMPARE(run.err, QByteArray());
}

// A save in place ended, the removal of its copy never reached the disk, and
// another program wrote the file since: a check keeps that program's file
// and sets the copy aside.
void TestCli::checkKeepsAFileThatChangedSinceAStaleInPlaceCopy()
{
    const QString data = path(QStringLiteral("b.dat"));
    // Three versions of the file matter here: oneSubject from before the save, saved as the save
    // wrote it, and othersEdit, which another program wrote later.
    QByteArray saved = oneSubject;
    saved.replace("no codes here", "now =pow");
    // The copies' folder of the tool's runs, as its saves find it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("xdg"))));
    QString failure;
    QVERIFY(
        InPlaceCopy(data, QFileInfo(data).canonicalFilePath()).keep(oneSubject, saved, &failure));
    {
        // Overwrites the existing file without replacing it, as a save in place does. The copy
        // kept above is what would bring back the old bytes had the write broken off halfway.
        QFile inPlace(data);
        QVERIFY(inPlace.open(QIODevice::ReadWrite | QIODevice::Truncate));
        QCOMPARE(inPlace.write(saved), saved.size());
    }
    QByteArray othersEdit = saved;
    othersEdit.replace("now =pow", "edited elsewhere, and longer than the save");
    {
        // QSaveFile writes a temporary file and renames it over the target, so b.dat is now a
        // different file on disk with different contents.
        QSaveFile other(data);
        QVERIFY(other.open(QIODevice::WriteOnly));
        QCOMPARE(other.write(othersEdit), othersEdit.size());
        QVERIFY(other.commit());
    }

    const Run run = cli(QStringList{QStringLiteral("check")} + settingsArgument() +
                        QStringList{QStringLiteral("b.dat")});
    // The variable belongs to this process and would carry over into the tests that run after this
    // one.
    qunsetenv("XDG_DATA_HOME");
    // Setting the copy aside is told on standard error but does not count as a warning in the
    // status.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(data), othersEdit);
    QVERIFY2(run.err.contains("b.dat changed since a save that wrote it in place, so it was left "
                              "as it is; the copy from before that save, which should have gone "
                              "once the save ended, is kept as "),
             run.err.constData());
    // Below the XDG_DATA_HOME folder that cli() hands to the tool.
    const QDir copies(path(QStringLiteral("xdg/Quillmar/in-place-copies")));
    const QStringList kept = copies.entryList({QStringLiteral("*.kept-*")}, QDir::Files);
    // Exactly one copy is left, under a new name and with the bytes from before the save. The
    // record is gone, so the next run does not come across the same case again.
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readFile(copies.filePath(kept.first())), oneSubject);
    QCOMPARE(copies.entryList({QStringLiteral("*.record")}, QDir::Files), QStringList());
}

// A read-only file still loads and is counted. The remark is there so that a scorer learns of it
// before coding a whole file whose changes cannot be saved.
void TestCli::checkWarnsOfFilesThatEditsCannotBeSavedInto()
{
    if (runsAsRoot())
        QSKIP("root writes into read-only files");
    QVERIFY(QFile::setPermissions(path(QStringLiteral("b.dat")), QFileDevice::ReadOwner));

    const Run run = cli(QStringList{QStringLiteral("check")} + settingsArgument() +
                        QStringList{QStringLiteral("a.dat"), QStringLiteral("b.dat")});

    // The status is 2 since the file itself is sound; 1 is kept for files that do not load.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray("a.dat: 2 subjects, 5 stories\n"
                                 "b.dat: 1 subject, 2 stories (not writable: editing will not "
                                 "work)\n"));
}

void TestCli::failingFilesAreReportedAndSkipped()
{
    writeFile(path(QStringLiteral("header.dat")), headerOnly);
    MatchRun matching;
    // The expected table is made from a.dat alone, as if header.dat had not been named.
    const QStringList lines = CountTable::countTableLines(
        loadReference({QStringLiteral("a.dat")}), matching, SettingsSnapshot::fromSettings());

    const Run run = cli(QStringList{QStringLiteral("count-table")} + settingsArgument() +
                        QStringList{QStringLiteral("header.dat"), QStringLiteral("a.dat")});

    // Two things happen here, a file that fails (1) and a story left out (2), and the failure
    // decides the status.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, lines.join(QLatin1Char('\n')).toUtf8());
    // The order is fixed: loading comes first, so its message precedes the one about the table.
    QCOMPARE(run.err, QByteArray("header.dat: Not enough data in file (only a header?)\n") +
                          oneStoryLeftOut);
}

void TestCli::missingSettingsTakeTheDialogsDefaultsAndTheFileStaysUntouched()
{
    // Just one key is stored, in a folder that holds nothing else, so that a file the tool might
    // add there would show.
    const QByteArray sparse = "[codes]\nlegalCodes0=ach\n";
    const QString sparsePath = writeFile(path(QStringLiteral("sparse/settings.ini")), sparse);
    QSettings *reference = appSettings();
    // Removes the full set from init(). A key left over would hide a default that the tool fills
    // in differently.
    reference->clear();
    reference->setValue(SettingsKeys::rowFilterField, SettingsKeys::rowFilterField.defaultValue);
    reference->setValue(SettingsKeys::rowFilterRegExp, SettingsKeys::rowFilterRegExp.defaultValue);
    reference->setValue(SettingsKeys::codeSyntax, SettingsKeys::codeSyntax.defaultValue);
    reference->setValue(SettingsKeys::words, SettingsKeys::words.defaultValue);
    reference->setValue(SettingsKeys::legalCodes(0), QStringLiteral("ach"));
    MatchRun matching;
    const QStringList lines = CountTable::countTableLines(
        loadReference({QStringLiteral("a.dat"), QStringLiteral("b.dat")}), matching,
        SettingsSnapshot::fromSettings());

    const Run run = cli({QStringLiteral("count-table"), QStringLiteral("--settings"), sparsePath,
                         QStringLiteral("a.dat"), QStringLiteral("b.dat")});

    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, lines.join(QLatin1Char('\n')).toUtf8());
    // The defaults may be used but not saved: settings passed with --settings belong to the user,
    // and a command that reads them must not rewrite them.
    QCOMPARE(readFile(sparsePath), sparse);
    QCOMPARE(
        QDir(path(QStringLiteral("sparse"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("settings.ini")});
}

// The stored field is "Trialcode" with a capital T, where the header has "trialcode". The filter
// takes the name literally and does not fall back to the default, so no row passes it.
void TestCli::rowFilterFieldTheDialogDoesNotOfferFindsNoStories()
{
    const QString settings =
        writeFile(path(QStringLiteral("upper/settings.ini")), "[rowFilter]\nfield=Trialcode\n");

    const Run run = cli(
        {QStringLiteral("check"), QStringLiteral("--settings"), settings, QStringLiteral("a.dat")});

    // No stories is a valid result of a filter, hence status 0 and a line with the count.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("a.dat: 2 subjects, 0 stories\n"));
}

void TestCli::settingOfAnotherTypeIsIgnoredWithAWarning()
{
    // @Rect(...) is how QSettings writes a QRect into an INI file. The value comes back as a
    // rectangle, which cannot serve as a word list.
    const QString typed =
        writeFile(path(QStringLiteral("typed/settings.ini")),
                  "[codes]\nlegalCodes0=ach\n[wordCount]\nwords=@Rect(1 2 3 4)\n");
    QSettings *reference = appSettings();
    reference->clear();
    // "nicht" stands for the word list that the tool must fall back to once it has dropped the
    // stored value. The remaining keys are unset on both sides.
    reference->setValue(SettingsKeys::words, QStringLiteral("nicht"));
    reference->setValue(SettingsKeys::legalCodes(0), QStringLiteral("ach"));
    MatchRun matching;
    const QStringList lines = CountTable::countTableLines(
        loadReference({QStringLiteral("a.dat")}), matching, SettingsSnapshot::fromSettings());

    const Run run = cli({QStringLiteral("count-table"), QStringLiteral("--settings"), typed,
                         QStringLiteral("a.dat")});

    // Subject 9's second story1 makes the count table's warning.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, lines.join(QLatin1Char('\n')).toUtf8());
    // The setting is named by its full key, group and name, before the command does its work, so
    // its line comes ahead of the table's warning.
    QCOMPARE(run.err, QByteArray("ignored setting wordCount/words\n") + oneStoryLeftOut);
}

// QProcess connects the child's standard error to a pipe. Progress text written there would end up
// in log files and in the comparisons of the other tests, so none may appear even with twelve
// files to load.
void TestCli::noProgressWhenStandardErrorIsNoTerminal()
{
    QStringList files;
    // The files share subject 10 but differ in name, from 0.dat to 11.dat, so they load side by
    // side.
    for (int i = 0; i < 12; ++i)
        files << writeFile(path(QStringLiteral("many/%1.dat").arg(i)), oneSubject);

    const Run run = cli(QStringList{QStringLiteral("count-table")} + settingsArgument() + files);

    QCOMPARE(run.exitCode, 0);
    // Twelve subjects give thirteen lines and so twelve newlines between them.
    QCOMPARE(run.out.count('\n'), 12);
    QCOMPARE(run.err, QByteArray());
}

// Scorer A's files are named one by one with a repeated --a, scorer B's as a folder. The text file
// in that folder must be passed over without a message, which the empty standard error confirms.
void TestCli::agreementComparesTheScorersFiles()
{
    writeFile(path(QStringLiteral("scorerB/a.dat")),
              QByteArray(twoSubjects).replace("=ach to win", "to win"));
    writeFile(path(QStringLiteral("scorerB/b.dat")), oneSubject);
    writeFile(path(QStringLiteral("scorerB/notes.txt")), "not a data file");
    const QStringList filesA = {path(QStringLiteral("a.dat")), path(QStringLiteral("b.dat"))};
    const QString folderB = path(QStringLiteral("scorerB"));
    MatchRun matching;
    // Loads both sides anew through ScoringSet and not through loadReference(), because the two
    // scorers' files have the same names and could not go into one map.
    const AgreementReport report =
        ScorerAgreement::compare(ScoringSet::load(filesA), ScoringSet::load({folderB}), matching,
                                 SettingsSnapshot::fromSettings());
    const QString reportPath = path(QStringLiteral("report.tsv"));

    const Run run =
        cli(QStringList{QStringLiteral("agreement")} + settingsArgument() +
            QStringList{QStringLiteral("--a"), filesA.at(0), QStringLiteral("--a"), filesA.at(1),
                        QStringLiteral("--b"), folderB, QStringLiteral("-o"), reportPath});

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // Scorer B dropped one =ach from one story, so exactly one disagreement is due. The fixed
    // number guards against a report in which both sides are compared with themselves.
    QCOMPARE(report.disagreements.size(), 1);
    // The summary goes to standard output even when the full report is written with -o.
    QCOMPARE(run.out, AgreementReportWriter::summaryText(report).toUtf8());
    // The file adds how it was made.
    QVERIFY(readFile(reportPath)
                .startsWith(AgreementReportWriter::tabSeparatedText(report).toUtf8() +
                            "\nHow it was made\nProgram\tQuillmar " QUILLMAR_VERSION "\n"));
}

// Separates trouble with the files (1) from a wrong command line (64). Two rows cover the case in
// which both sides load but share nothing.
void TestCli::agreementExitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    // Side B still has a good a.dat that matches side A, so a comparison takes place; the bad file
    // alone makes the status 1.
    QTest::newRow("a file that is no data file")
        << QStringList{"--a", "a.dat", "--b", "header.dat", "--b", "a.dat"} << 1
        << QByteArray("header.dat: Not enough data in file (only a header?)\n");
    QTest::newRow("a folder without data files")
        << QStringList{"--a", "a.dat", "--b", "empty"} << 1
        << QByteArray("quillmar-cli agreement: no data file of scorer B could be loaded\n");
    QTest::newRow("a path that does not exist")
        << QStringList{"--a", "missing", "--b", "a.dat"} << 1
        << QByteArray("missing: No such file or folder.\n");
    // Nothing compared is no agreement of 1.00.
    QTest::newRow("no file name on both sides")
        << QStringList{"--a", "a.dat", "--b", "b.dat", "-o", "report.tsv"} << 1
        << QByteArray("quillmar-cli agreement: no story was compared: the file names on side A "
                      "and side B do not match\n");
    // others/a.dat holds the contents of oneSubject, so the file names match while its subject 10
    // does not occur among 17 and 9 on side A.
    QTest::newRow("no subject on both sides")
        << QStringList{"--a", "a.dat", "--b", "others/a.dat", "-o", "report.tsv"} << 1
        << QByteArray("quillmar-cli agreement: no story was compared: the subjects in the files "
                      "on side A and side B do not match\n");
    QTest::newRow("one scorer only") << QStringList{"--a", "a.dat"} << 64
                                     << QByteArray("quillmar-cli agreement: both scorers' files "
                                                   "are needed (--a and --b) (see 'quillmar-cli "
                                                   "agreement --help')\n");
}

void TestCli::agreementExitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    writeFile(path(QStringLiteral("header.dat")), headerOnly);
    QVERIFY(QDir().mkpath(path(QStringLiteral("empty"))));
    writeFile(path(QStringLiteral("others/a.dat")), oneSubject);

    const Run run = cli(QStringList{QStringLiteral("agreement")} + settingsArgument() + arguments);

    QCOMPARE(run.exitCode, exitCode);
    // Compared at the end, because a message can begin with a path; the count of line ends below
    // ensures that nothing else came before it.
    QVERIFY2(run.err.endsWith(message), run.err);
    QCOMPARE(run.err.count('\n'), 1);
    // With nothing compared the tool must neither print a value that looks like full agreement nor
    // leave a report that someone could take for a real one.
    if (message.contains("no story was compared")) {
        QVERIFY2(!run.out.contains("1.00"), run.out);
        QVERIFY(!QFile::exists(path(QStringLiteral("report.tsv"))));
    }
}

void TestCli::agreementAgainstAnExpert()
{
    writeFile(path(QStringLiteral("expert/a.dat")),
              QByteArray(twoSubjects).replace("=ach to win", "to win"));
    // The temporary QSettings is destroyed at the end of the statement and writes the file then.
    // The agreement of 0.89 in group 1 is above 0.75, so it is the ICC of 0 that keeps the group
    // from passing.
    QSettings(m_cliSettings, QSettings::IniFormat).setValue(SettingsKeys::agreementCriterion, 0.75);
    const QString reportPath = path(QStringLiteral("report.tsv"));

    const Run run = cli(QStringList{QStringLiteral("agreement")} + settingsArgument() +
                        QStringList{"--a", "a.dat", "--b", "expert", "--expert", "-o", reportPath});

    // Group 1 (ach aff): A 5, B 4, 4 agreements: 2 × 4 / 9 = 0.89, but the
    // subject totals A 3 2 and B 2 2 give MSR = MSE = 0.25, an ICC of 0;
    // group 2 (pow) agrees completely (1.00, ICC 1).
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QVERIFY2(run.out.contains("Scorer B is the expert; training criterion 0.75.\n"
                              "Meets the training criterion in 1 of 2 groups\n"),
             run.out);
    // The report has to name the criterion as well as the result, since "1 of 2" says little
    // without the limit it was judged by.
    const QList<QByteArray> reportLines = readFile(reportPath).split('\n');
    QVERIFY(reportLines.contains("Training criterion\t0.75"));
    QVERIFY(reportLines.contains("Groups meeting the criterion\t1 of 2"));
}

// A criterion outside (0, 1] is refused as a value of the wrong type is: told
// on standard error, and the default 0.85 holds.
void TestCli::agreementRefusesACriterionOutsideItsRange_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("criterion");

    // %1 is filled in per row, and the message repeats the value as it was stored.
    const QByteArray refused = "ignored setting agreement/criterion (%1 is not above 0 and at "
                               "most 1)\n";
    QTest::newRow("0") << "0" << QByteArray(refused).replace("%1", "0") << QByteArray("0.85");
    QTest::newRow("1.5") << "1.5" << QByteArray(refused).replace("%1", "1.5") << QByteArray("0.85");
    QTest::newRow("-0.1") << "-0.1" << QByteArray(refused).replace("%1", "-0.1")
                          << QByteArray("0.85");
    // 1 is the upper end and belongs to the range: no message, and the summary shows it with two
    // decimals. 0 at the lower end does not belong.
    QTest::newRow("1") << "1" << QByteArray() << QByteArray("1.00");
}

void TestCli::agreementRefusesACriterionOutsideItsRange()
{
    QFETCH(QString, stored);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, criterion);
    writeFile(path(QStringLiteral("expert/a.dat")),
              QByteArray(twoSubjects).replace("=ach to win", "to win"));
    // Stored as text, which is how a value typed into the INI file by hand arrives.
    QSettings(m_cliSettings, QSettings::IniFormat)
        .setValue(SettingsKeys::agreementCriterion, stored);

    const Run run = cli(QStringList{QStringLiteral("agreement")} + settingsArgument() +
                        QStringList{"--a", "a.dat", "--b", "expert", "--expert"});

    // An ignored setting is told but leaves the status at 0, since the run is complete with the
    // default.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, err);
    QVERIFY2(run.out.contains("Scorer B is the expert; training criterion " + criterion + ".\n"),
             run.out);
}

void TestCli::agreementWritesAConsensusCopy_data()
{
    // An empty copyOf marks the rows in which no copy may come into being; the others name the
    // file whose bytes the copy must have.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("copyOf");

    // The scorers differ in one story only, so each side's copy is its file.
    QTest::newRow("take a") << QStringList{"--consensus-out", "consensus", "--take", "a"} << 0
                            << QByteArray() << "a.dat";
    // Scorer A is taken when --take is absent, so the result equals that of the row above.
    QTest::newRow("a by default") << QStringList{"--consensus-out", "consensus"} << 0
                                  << QByteArray() << "a.dat";
    QTest::newRow("take b") << QStringList{"--consensus-out", "consensus", "--take", "b"} << 0
                            << QByteArray() << "scorerB/a.dat";
    // The copy would land on scorer B's own a.dat. The tool must refuse and leave that file alone,
    // even though taking side B everywhere would write the same bytes.
    QTest::newRow("into scorer B's folder")
        << QStringList{"--consensus-out", "scorerB", "--take", "b"} << 1
        << QByteArray("quillmar-cli agreement: cannot write the consensus copy: ") << QString();
    QTest::newRow("another side") << QStringList{"--consensus-out", "consensus", "--take", "c"}
                                  << 64 << QByteArray("--take is a or b, not 'c'") << QString();
    // --take by itself would have no effect, so it is refused and not ignored without a word.
    QTest::newRow("take alone") << QStringList{"--take", "b"} << 64
                                << QByteArray("--take needs --consensus-out") << QString();
}

void TestCli::agreementWritesAConsensusCopy()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    QFETCH(QString, copyOf);
    // The sides differ in one story, by the =ach before "to win" that scorer B left out.
    const QByteArray byB = QByteArray(twoSubjects).replace("=ach to win", "to win");
    writeFile(path(QStringLiteral("scorerB/a.dat")), byB);

    const Run run = cli(QStringList{QStringLiteral("agreement")} + settingsArgument() +
                        QStringList{"--a", "a.dat", "--b", "scorerB"} + arguments);

    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), run.err);
    if (copyOf.isEmpty())
        QVERIFY(!QFile::exists(path(QStringLiteral("consensus/a.dat"))));
    else
        QCOMPARE(readFile(path(QStringLiteral("consensus/a.dat"))), readFile(path(copyOf)));
    // Checked in all rows: both scorers' files are input and stay as they were, and nothing is
    // added to scorer B's folder.
    QCOMPARE(filesIn(path(QStringLiteral("scorerB"))),
             (QMap<QString, QByteArray>{{QStringLiteral("a.dat"), byB}}));
    QCOMPARE(readFile(path(QStringLiteral("a.dat"))), twoSubjects);
}

// Each message ends with a pointer to the help, to that of the command once a known command was
// given and to the general help otherwise.
void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("no command") << QStringList()
                                << QByteArray("quillmar-cli: no command given (see 'quillmar-cli "
                                              "--help')\n");
    QTest::newRow("unknown command")
        << QStringList{"export"}
        << QByteArray("quillmar-cli: unknown command 'export' (see 'quillmar-cli --help')\n");
    QTest::newRow("unknown option")
        << QStringList{"check", "--verbose", "a.dat"}
        << QByteArray("quillmar-cli check: Unknown option 'verbose'. (see 'quillmar-cli check "
                      "--help')\n");
    QTest::newRow("option without its value")
        << QStringList{"count-table", "a.dat", "-o"}
        << QByteArray("quillmar-cli count-table: Missing value after '-o'. (see 'quillmar-cli "
                      "count-table --help')\n");
    QTest::newRow("no data file")
        << QStringList{"clipboard-text"}
        << QByteArray("quillmar-cli clipboard-text: no data file given (see 'quillmar-cli "
                      "clipboard-text --help')\n");
    QTest::newRow("no target folder")
        << QStringList{"export-responses", "a.dat"}
        << QByteArray("quillmar-cli export-responses: no target folder given (--to DIR) (see "
                      "'quillmar-cli export-responses --help')\n");
    QTest::newRow("no text file")
        << QStringList{"import-text", "a.dat"}
        << QByteArray("quillmar-cli import-text: no text file given (--from TEXTFILE) (see "
                      "'quillmar-cli import-text --help')\n");
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const QByteArray before = readFile(path(QStringLiteral("a.dat")));

    // No settings file is passed: these mistakes have to be found from the arguments alone.
    const Run run = cli(arguments);

    QCOMPARE(run.exitCode, 64);
    // Usage errors go to standard error only, so that a script that redirects the output gets no
    // error text in its table.
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, message);
    QCOMPARE(readFile(path(QStringLiteral("a.dat"))), before);
}

// These command lines are well formed, so the status is 1 and not 64. readOnlyFolder marks the
// rows that cannot fail for root, and lineCount is the number of lines expected on standard error.
void TestCli::outputThatCannotBeWritten_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("lineCount");

    QTest::newRow("table into a missing folder")
        << QStringList{"count-table", "-o", "missing/table.txt", "a.dat"} << false
        << QByteArray("quillmar-cli count-table: cannot write the table into missing/table.txt\n")
        << 1;
    QTest::newRow("responses into a missing folder")
        << QStringList{"export-responses", "--to", "missing", "b.dat"} << false
        << QByteArray("quillmar-cli export-responses: missing is not a folder\n") << 1;
    QTest::newRow("responses into a file")
        << QStringList{"export-responses", "--to", "a.dat", "b.dat"} << false
        << QByteArray("quillmar-cli export-responses: a.dat is not a folder\n") << 1;
    QTest::newRow("report into a missing folder")
        << QStringList{"agreement", "--a", "a.dat", "--b", "a.dat", "-o", "missing/report.tsv"}
        << false
        << QByteArray("quillmar-cli agreement: cannot write the report into "
                      "missing/report.tsv: ")
        << 1;
    // Refused before anything is written; a table written over a.dat would destroy the scorer's
    // work.
    QTest::newRow("table over its data file")
        << QStringList{"count-table", "-o", "a.dat", "a.dat", "b.dat"} << false
        << QByteArray("quillmar-cli count-table: a.dat is one of the data files; an export "
                      "never writes over one.\n")
        << 1;
    // "locked/../b.dat" leads to b.dat by a detour, so comparing the names as typed would miss it.
    // The folder locked exists because the test creates it.
    QTest::newRow("table over a data file by another spelling")
        << QStringList{"count-table", "-o", "locked/../b.dat", "a.dat", "b.dat"} << false
        << QByteArray("quillmar-cli count-table: locked/../b.dat is one of the data files") << 1;
    QTest::newRow("report over a compared data file")
        << QStringList{"agreement", "--a", "a.dat", "--b", "a.dat", "-o", "a.dat"} << false
        << QByteArray("quillmar-cli agreement: a.dat is one of the data files; an export never "
                      "writes over one.\n")
        << 1;
    // Opening a pipe that nobody reads from would block. Replacing it by a regular file would be
    // no better, as it belongs to some other program.
    QTest::newRow("table into a pipe")
        << QStringList{"count-table", "-o", "pipe.txt", "a.dat"} << false
        << QByteArray("quillmar-cli count-table: pipe.txt is no regular file (it is a device, a "
                      "pipe or a socket), so nothing was written into it.\n")
        << 1;
    QTest::newRow("report into a pipe")
        << QStringList{"agreement", "--a", "a.dat", "--b", "a.dat", "-o", "pipe.txt"} << false
        << QByteArray("quillmar-cli agreement: pipe.txt is no regular file") << 1;
    QTest::newRow("scores into a pipe")
        << QStringList{"scores", "--level", "story", "--format", "csv", "-o", "pipe.txt", "a.dat"}
        << false << QByteArray("quillmar-cli scores: pipe.txt is no regular file") << 1;
    QTest::newRow("table into a read-only folder")
        << QStringList{"count-table", "-o", "locked/table.txt", "a.dat"} << true
        << QByteArray("quillmar-cli count-table: cannot write the table into locked/table.txt\n")
        << 1;
    // One line per story that could not be written. The names follow the pattern from the
    // settings: subject 10, date 4/5/2011 and time 09:00:00 with '/' and ':' turned into '-', then
    // trialcode and trial number.
    QTest::newRow("responses into a read-only folder")
        << QStringList{"export-responses", "--to", "locked", "b.dat"} << true
        << QByteArray("Cannot write file: locked/10_4-5-2011_09-00-00_story1_1.txt\n"
                      "Cannot write file: locked/10_4-5-2011_09-00-00_story3_2.txt\n")
        << 2;
}

void TestCli::outputThatCannotBeWritten()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, readOnlyFolder);
    QFETCH(QByteArray, message);
    QFETCH(int, lineCount);
    if (readOnlyFolder && runsAsRoot())
        QSKIP("root writes into read-only folders");
    const QString locked = path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // created in it.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QByteArray pipe = QFile::encodeName(path(QStringLiteral("pipe.txt")));
    // The pipe has neither reader nor writer, so a tool that opens it stays stuck until the
    // timeout in cli().
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);

    // Takes the command off the list so that the settings argument can be placed right behind it.
    const QString command = arguments.takeFirst();
    // Read before the run and compared as one piece afterwards, since some rows aim the output at
    // these very files.
    const QByteArray dataFiles =
        readFile(path(QStringLiteral("a.dat"))) + readFile(path(QStringLiteral("b.dat")));

    const Run run = cli(QStringList{command} + settingsArgument() + arguments);

    // Put back before the first check, because a failing QCOMPARE leaves the method at once and
    // the folder would keep its restricted rights.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(message), run.err);
    QCOMPARE(run.err.count('\n'), lineCount);
    QCOMPARE(QDir(locked).entryList(QDir::Files), QStringList());
    QCOMPARE(readFile(path(QStringLiteral("a.dat"))) + readFile(path(QStringLiteral("b.dat"))),
             dataFiles);
    struct stat status
    {};
    // lstat looks at the name itself and does not follow a link. The pipe must still be a pipe,
    // which rules out that the tool renamed a finished file over it.
    QCOMPARE(::lstat(pipe.constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
}

// Looks for pieces of the help that a user depends on, such as option names and their value names,
// and leaves the wording around them free. The rows also mix -h with --help and put the option
// before or after the command.
void TestCli::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("tool") << QStringList{"--help"}
                          << QStringList{"check",          "count-table",      "scores",
                                         "clipboard-text", "export-responses", "import-text",
                                         "agreement"};
    QTest::newRow("check") << QStringList{"check", "--help"} << QStringList{"--settings", "FILE"};
    QTest::newRow("scores") << QStringList{"scores", "--help"}
                            << QStringList{"--level <story|subject|sentence>",
                                           "--format <csv|tsv|xlsx|sav>", "--bom"};
    QTest::newRow("count-table") << QStringList{"count-table", "-h"}
                                 << QStringList{"--settings", "--output <OUT>"};
    QTest::newRow("export-responses")
        << QStringList{"--help", "export-responses"} << QStringList{"--settings", "--to <DIR>"};
    QTest::newRow("import-text") << QStringList{"import-text", "--help"}
                                 << QStringList{"--settings", "--from <TEXTFILE>"};
    QTest::newRow("agreement") << QStringList{"agreement", "--help"}
                               << QStringList{"-a <A_FILES_OR_FOLDER>", "-b <B_FILES_OR_FOLDER>"};
    QTest::newRow("version") << QStringList{"--version"}
                             << QStringList{QStringLiteral("quillmar-cli " QUILLMAR_VERSION "\n")};
}

void TestCli::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);

    // Help and version work without a settings file or data files, end with status 0 and write to
    // standard output, unlike the pointer to the help after a usage error.
    const Run run = cli(arguments);

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QString out = QString::fromUtf8(run.out);
    for (const QString &text : expected)
        QVERIFY2(out.contains(text), qPrintable(text));
}

// The history's lines without their time column, which the clock decides.
QStringList withoutTimes(const QByteArray &out)
{
    // The output ends with a newline, so the last entry of the list is empty and stays so.
    QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'));
    // Section 1 to the end drops the first cell and keeps the tabs between the others:
    // "time\tfile\tsubject" becomes "file\tsubject".
    for (QString &line : lines)
        line = line.section(QLatin1Char('\t'), 1);
    return lines;
}

// Shared by the tests of the journal. It changes both note and response, and its single backslash
// shows that listings write one as two.
const QByteArray editedStory3 = "#response: b.dat/10/story3\n"
                                "#note: read again\n"
                                "now =pow with a \\ code\n";

void TestCli::historyListsEveryEntryOfTheJournal()
{
    writeFile(path(QStringLiteral("edited.txt")), editedStory3);
    // The history begins with the first change, so an import has to come before there is something
    // to list.
    const Run import = cli(QStringList{QStringLiteral("import-text")} + settingsArgument() +
                           QStringList{QStringLiteral("--from"), QStringLiteral("edited.txt"),
                                       QStringLiteral("b.dat")});
    QCOMPARE(import.exitCode, 0);

    const Run run = cli(QStringList{QStringLiteral("history")} + settingsArgument() +
                        QStringList{QStringLiteral("b.dat")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QVERIFY(run.out.startsWith("time\tfile\tsubject\ttrialcode\toccurrence\tfield\torigin\t"
                               "before\tafter\n"));
    // The times vary from run to run, so only their form is checked: a date, T, a time with three
    // decimals and Z.
    QVERIFY(QRegularExpression(QStringLiteral("\n\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:"
                                              "\\d\\d\\.\\d{3}Z\tb\\.dat\t"))
                .match(QString::fromUtf8(run.out))
                .hasMatch());
    // The first change records the originals of both stories in the file, response and note, even
    // though only story3 was edited; their before and after are equal. The edits follow in the
    // order note, response with the origin cli. A note is recorded as empty although the file had
    // no such column yet.
    QCOMPARE(
        withoutTimes(run.out),
        (QStringList{"file\tsubject\ttrialcode\toccurrence\tfield\torigin\tbefore\tafter",
                     QStringLiteral("b.dat\t10\tstory1\t1\tresponse\toriginal\tGr\u00fc"
                                    "be =ach nicht\tGr\u00fc"
                                    "be =ach nicht"),
                     "b.dat\t10\tstory1\t1\tnote\toriginal\t\t",
                     "b.dat\t10\tstory3\t1\tresponse\toriginal\tno codes here\tno codes here",
                     "b.dat\t10\tstory3\t1\tnote\toriginal\t\t",
                     "b.dat\t10\tstory3\t1\tnote\tcli\t\tread again",
                     "b.dat\t10\tstory3\t1\tresponse\tcli\tno codes here\tnow =pow with a \\\\ "
                     "code",
                     ""}));
}

void TestCli::changedWordsListsStoriesWhoseWordsChanged()
{
    const QStringList arguments = QStringList{QStringLiteral("changed-words")} +
                                  settingsArgument() +
                                  QStringList{QStringLiteral("a.dat"), QStringLiteral("b.dat")};
    // Before any change there is nothing to compare with, and the command answers with the bare
    // header and status 0.
    Run run = cli(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("file\tsubject\ttrialcode\toccurrence\toriginal\tnow\n"));

    // Codes added or moved leave the participant's words alone.
    writeFile(path(QStringLiteral("edited.txt")),
              "#response: a.dat/17/story1\n=pow He wanted to win =ach\n" + editedStory3);
    QCOMPARE(cli(QStringList{QStringLiteral("import-text")} + settingsArgument() +
                 QStringList{QStringLiteral("--from"), QStringLiteral("edited.txt"),
                             QStringLiteral("a.dat"), QStringLiteral("b.dat")})
                 .exitCode,
             0);
    run = cli(arguments);
    // Only story3 is listed, with its codes taken out: "now =pow with" reads "now with". Story1 of
    // subject 17 had =ach and =pow moved, which leaves "He wanted to win" as it was. Changed words
    // count as a finding, so the status is 2.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, QByteArray("file\tsubject\ttrialcode\toccurrence\toriginal\tnow\n"
                                 "b.dat\t10\tstory3\t1\tno codes here\tnow with a \\\\ code\n"));
}

// A story left out would read as unchanged: the run fails and names it.
void TestCli::changedWordsStopsAtASlowCodeSyntax()
{
    // Each search tries the run of a's from every place in it: hundreds of
    // times the limit.
    writeFile(path(QStringLiteral("edited.txt")),
              "#response: b.dat/10/story3\n" + QByteArray(4800, 'a') + "y aaach more\n");
    // The edit is imported while the quick syntax from init() still holds. The slow one is stored
    // afterwards, so that only the search in changed-words meets it.
    QCOMPARE(cli(QStringList{QStringLiteral("import-text")} + settingsArgument() +
                 QStringList{QStringLiteral("--from"), QStringLiteral("edited.txt"),
                             QStringLiteral("b.dat")})
                 .exitCode,
             0);
    {
        QSettings store(m_cliSettings, QSettings::IniFormat);
        // (a|aa)+ can split the same run of a's in very many ways, and the matcher tries them one
        // after another before it gives up at a place. The [code] placeholder is there, so the
        // syntax itself is accepted.
        store.setValue(SettingsKeys::codeSyntax.key, QStringLiteral("(a|aa)+[code]"));
    }
    const QByteArray before = readFile(path(QStringLiteral("b.dat")));
    // Has to exist before the tool is started, and its seconds() is the figure that the message
    // must quote.
    const MatchLimitForTest limit;
    const Run run = cli(QStringList{QStringLiteral("changed-words")} + settingsArgument() +
                        QStringList{QStringLiteral("b.dat")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray("file\tsubject\ttrialcode\toccurrence\toriginal\tnow\n"));
    // The message names file, subject, trialcode and occurrence, so the scorer can find the story
    // whose words were not compared.
    QCOMPARE(run.err, "b.dat: subject 10, story3 (1): matching the codes took longer than " +
                          MatchLimitForTest::seconds().toUtf8() +
                          " s; its words were not compared\n");
    QCOMPARE(readFile(path(QStringLiteral("b.dat"))), before);
}

void TestCli::restoreOriginalSetsTheResponseBack()
{
    writeFile(path(QStringLiteral("edited.txt")), editedStory3);
    QCOMPARE(cli(QStringList{QStringLiteral("import-text")} + settingsArgument() +
                 QStringList{QStringLiteral("--from"), QStringLiteral("edited.txt"),
                             QStringLiteral("b.dat")})
                 .exitCode,
             0);
    // No --occurrence is given, so the first story of that trialcode is meant.
    const Run run = cli(QStringList{QStringLiteral("restore-original")} + settingsArgument() +
                        QStringList{QStringLiteral("--subject"), QStringLiteral("10"),
                                    QStringLiteral("--trialcode"), QStringLiteral("story3"),
                                    QStringLiteral("b.dat")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray());
    // The note is the scorer's, not the participant's: it stays.
    QVERIFY(
        readFile(path(QStringLiteral("b.dat"))).endsWith("\tstory3\tno codes here\tread again"));
    const Run history = cli(QStringList{QStringLiteral("history")} + settingsArgument() +
                            QStringList{QStringLiteral("b.dat")});
    // A restore is itself a change: it is added at the end of the history with the edited text as
    // before and the original as after, and the earlier entries stay. The restored text could thus
    // be looked up again.
    QVERIFY(history.out.endsWith(
        "\tb.dat\t10\tstory3\t1\tresponse\trestore\tnow =pow with a \\\\ code\tno codes "
        "here\n"));
}

// The coded b.dat was deleted, its hidden journal stayed, and the next
// study's b.dat came in: nothing of the old journal is read or restored for
// it, reading leaves the journal as it is, and the first change sets it aside
// and gives the file its own originals.
void TestCli::journalOfAnotherFileOfTheNameIsNotApplied()
{
    writeFile(path(QStringLiteral("edited.txt")), editedStory3);
    QCOMPARE(cli(QStringList{QStringLiteral("import-text")} + settingsArgument() +
                 QStringList{QStringLiteral("--from"), QStringLiteral("edited.txt"),
                             QStringLiteral("b.dat")})
                 .exitCode,
             0);
    QVERIFY(QFile::remove(path(QStringLiteral("b.dat"))));
    // The new file has the same name, subject 10 and the same trialcodes as the old one, so a
    // lookup by these alone would hit the old journal and restore "no codes here" into a
    // stranger's story. Dates and texts differ.
    const QByteArray nextStudy = "date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\t"
                                 "trialcode\tresponse\r\n"
                                 "9/1/2012\t14:05:12\t10\t1\t1\tstories\tstory1\tA ship\r\n"
                                 "9/1/2012\t14:05:12\t10\t1\t2\tstories\tstory3\tA storm";
    writeFile(path(QStringLiteral("b.dat")), nextStudy);

    // The journal lies hidden beside its data file, which is how it survived the removal of b.dat.
    // Its bytes are kept here to show later that reading does not alter it.
    const QByteArray journal = readFile(path(QStringLiteral(".b.dat.quillmar-history")));
    // Run twice: now it has to be refused, and after the new file's first change it has to
    // succeed.
    const QStringList restoreStory3 =
        QStringList{QStringLiteral("restore-original")} + settingsArgument() +
        QStringList{QStringLiteral("--subject"), QStringLiteral("10"),
                    QStringLiteral("--trialcode"), QStringLiteral("story3"),
                    QStringLiteral("b.dat")};
    const QByteArray notApplied = "/b.dat was written for another file of that name: its stories "
                                  "do not match. Nothing of ";
    const Run restore = cli(restoreStory3);
    // The text asked for exists in the old journal, yet the command must fail and leave the new
    // file alone.
    QCOMPARE(restore.exitCode, 1);
    QCOMPARE(readFile(path(QStringLiteral("b.dat"))), nextStudy);
    QVERIFY2(restore.err.startsWith("The history of ") && restore.err.contains(notApplied) &&
                 restore.err.contains("/.b.dat.quillmar-history applies to this file; the first "
                                      "change sets it aside and starts a new one.\n") &&
                 restore.err.endsWith("quillmar-cli restore-original: no original of that story "
                                      "is recorded for b.dat\n"),
             restore.err.constData());

    const Run changed = cli(QStringList{QStringLiteral("changed-words")} + settingsArgument() +
                            QStringList{QStringLiteral("b.dat")});
    QCOMPARE(changed.exitCode, 0);
    QCOMPARE(changed.out, QByteArray("file\tsubject\ttrialcode\toccurrence\toriginal\tnow\n"));
    // A command that only reads says that the journal is left as it is, where restore-original
    // above announces what the first change will do.
    QVERIFY2(changed.err.startsWith("The history of ") && changed.err.contains(notApplied) &&
                 changed.err.endsWith(" applies to this file, and it is left as it is.\n"),
             changed.err.constData());
    const Run history = cli(QStringList{QStringLiteral("history")} + settingsArgument() +
                            QStringList{QStringLiteral("b.dat")});
    QCOMPARE(history.exitCode, 0);
    // The header alone: none of the old entries may be shown as this file's history.
    QCOMPARE(history.out.count('\n'), 1);
    QVERIFY2(history.err.contains(notApplied), history.err.constData());
    QCOMPARE(readFile(path(QStringLiteral(".b.dat.quillmar-history"))), journal);
    // Three commands have read by now, and none of them has set a journal aside. QDir::Hidden is
    // needed because the names begin with a dot.
    QCOMPARE(
        QDir(m_dir->path())
            .entryList({QStringLiteral(".b.dat.quillmar-history.*")}, QDir::Files | QDir::Hidden),
        QStringList());

    // The first change sets the old journal aside: the original restored is the new file's.
    writeFile(path(QStringLiteral("edited.txt")), "#response: b.dat/10/story3\nA storm =pow\n");
    const Run imported = cli(QStringList{QStringLiteral("import-text")} + settingsArgument() +
                             QStringList{QStringLiteral("--from"), QStringLiteral("edited.txt"),
                                         QStringLiteral("b.dat")});
    // The journal is set aside and kept, not deleted, and this does not count as a warning in the
    // status.
    QCOMPARE(imported.exitCode, 0);
    QVERIFY2(imported.err.contains("/b.dat was written for another file of that name: its "
                                   "stories do not match. It was set aside as ") &&
                 imported.err.contains("/.b.dat.quillmar-history.other-file-"),
             imported.err.constData());
    const QStringList setAside = QDir(m_dir->path())
                                     .entryList({QStringLiteral(".b.dat.quillmar-history.other-*")},
                                                QDir::Files | QDir::Hidden);
    // Exactly one file, so the old journal was moved once and not again by a later step of the
    // same import.
    QCOMPARE(setAside.size(), 1);
    QVERIFY(readFile(path(QStringLiteral("b.dat"))).contains("\tA storm =pow"));
    QCOMPARE(cli(restoreStory3).exitCode, 0);
    // The same command now finds an original, and it is the new study's "A storm". The file is
    // equal to the byte again, since the import brought no note and so added no column.
    QCOMPARE(readFile(path(QStringLiteral("b.dat"))), nextStudy);
}

// Statuses 1 and 64 part a story that cannot be restored from a command line that does not say
// which one. The first row also shows that the occurrence defaults to 1, as its message speaks of
// story 1.
void TestCli::restoreOriginalRefusesAStoryThatIsNotThere_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("no such trialcode")
        << QStringList{"--subject", "10", "--trialcode", "story9", "b.dat"} << 1
        << QByteArray("quillmar-cli restore-original: b.dat has no story 1 of subject 10 with "
                      "trialcode story9\n");
    // Subject 10 has one story3, so occurrence 2 is past the end. The tool must not fall back to
    // the last one there is.
    QTest::newRow("occurrence past the last")
        << QStringList{"--subject", "10", "--trialcode", "story3", "--occurrence", "2", "b.dat"}
        << 1
        << QByteArray("quillmar-cli restore-original: b.dat has no story 2 of subject 10 with "
                      "trialcode story3\n");
    // Nothing was ever changed: nothing recorded, and reading made no journal.
    QTest::newRow("file never changed")
        << QStringList{"--subject", "10", "--trialcode", "story3", "b.dat"} << 1
        << QByteArray("quillmar-cli restore-original: no original of that story is recorded for "
                      "b.dat\n");
    QTest::newRow("no subject") << QStringList{"--trialcode", "story3", "b.dat"} << 64
                                << QByteArray("quillmar-cli restore-original: no subject given "
                                              "(--subject S) (see 'quillmar-cli restore-original "
                                              "--help')\n");
    // One subject and trialcode could fit stories in several files, so the command takes a single
    // file and does not choose.
    QTest::newRow("two files")
        << QStringList{"--subject", "10", "--trialcode", "story3", "a.dat", "b.dat"} << 64
        << QByteArray("quillmar-cli restore-original: give exactly one data file (see "
                      "'quillmar-cli restore-original --help')\n");
}

void TestCli::restoreOriginalRefusesAStoryThatIsNotThere()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    const Run run =
        cli(QStringList{QStringLiteral("restore-original")} + settingsArgument() + arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err, err);
    // A refused restore leaves the data file untouched and creates no journal, since a journal
    // begins with a change.
    QCOMPARE(readFile(path(QStringLiteral("b.dat"))), oneSubject);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral(".b.dat.quillmar-history"))));
}

// Makes a main() with a QCoreApplication, so the tests run without a display. The .moc file has to
// be included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
