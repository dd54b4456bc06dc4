/*
 * Runs commands and library calls on stories that make a pattern backtrack for very long, and
 * expects them to give up with a message. init() stores the slow syntax twice: in settings.ini,
 * which cli() passes to the command, and in window.ini behind appSettings(), from which the other
 * tests take their snapshot. The command tests check the exit code, the output and the files left
 * as they were, the library tests the state of MatchRun. A last test lifts the short limit and
 * counts the same data with a plain syntax.
 */
#include "clitesting.h"
#include "core/coding/matchrun.h"
#include "core/coding/settingssnapshot.h"
#include "core/export/counttable.h"
#include "core/scores/scorelevel.h"
#include "core/scores/scoretablebuilder.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "datafiletesting.h"
#include "matchlimittesting.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// A code syntax that repeats within a repetition takes a long time per search
// over a long run of letters: hundreds of times the limit the tests set. Every
// command that matches the codes
// of many stories stops at the first story that takes longer than its limit,
// says which story and pattern, exits 1 and writes nothing.
class TestSlowMatching : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandStopsAtTheSlowStory_data();
    void commandStopsAtTheSlowStory();
    void runStopsAtTheFirstSlowStory_data();
    void runStopsAtTheFirstSlowStory();
    void normalPatternsRunToTheEnd();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    using Run = CliTesting::Run;

    Run cli(const QStringList &arguments) const;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QList<const SubjectFile *> load(const QString &name);

    // Holds the short time limit; resetting it brings back the usual one.
    std::unique_ptr<MatchLimitForTest> m_limit;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    SubjectMap m_subjects;
};

namespace {

using DataFileTesting::line;
using DataFileTesting::readFile;
using DataFileTesting::writeFile;
using FixtureFiles::filesIn;

// The group can split a run of letters in many ways, four letters already in five (1111, 112, 121,
// 211, 22), and the number grows with each letter. It also needs at least one a before the code,
// which is why the stories write aach1 and aaff1.
const QString slowSyntax = QStringLiteral("(a|aa)+[code]");

// Each search for a code fails at every letter of a long run before it finds
// the code after it.
QByteArray slowResponse()
{
    // Eight parts of two words each, a long run ending in y and then aaff1, so the story has 16
    // words and 8 codes.
    QByteArray response;
    for (int i = 0; i < 8; ++i)
        response += QByteArray(1200, 'a') + "y aaff1 ";
    return response;
}

// Subject 1's second story is the first slow one; subject 2's is slow too.
QByteArray slowStories()
{
    return DataFileTesting::header + "\r\n" + line("1", "story1", "He won aach1.") + "\r\n" +
           line("1", "story2", slowResponse()) + "\r\n" + line("2", "story1", slowResponse()) +
           "\r\n" + line("2", "story2", "She won aaff1.");
}

// The row filter fails over the long runs of letters of the slow responses.
const QString slowFilter = QStringLiteral("(a|aa)+b");

// Serves both the command's file and appSettings(). With filterOnResponse the filter searches the
// response text and is slow itself; otherwise it searches the trial code, where story finds both
// story1 and story2.
void storeSettings(QSettings &store, const QString &syntax, bool filterOnResponse = false)
{
    store.setValue(SettingsKeys::rowFilterField.key,
                   filterOnResponse ? QStringLiteral("response") : QStringLiteral("trialcode"));
    store.setValue(SettingsKeys::rowFilterRegExp.key,
                   filterOnResponse ? slowFilter : QStringLiteral("story"));
    store.setValue(SettingsKeys::codeSyntax.key, syntax);
    store.setValue(SettingsKeys::legalCodes(0).key, QStringLiteral("ach1 aff1"));
    store.setValue(SettingsKeys::words.key, QString());
}

} // namespace

void TestSlowMatching::init()
{
    m_limit = std::make_unique<MatchLimitForTest>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    writeFile(path(QStringLiteral("a.dat")), slowStories());
    QVERIFY(QDir().mkpath(path(QStringLiteral("scorerB"))));
    writeFile(path(QStringLiteral("scorerB/a.dat")), slowStories());
    // Its destructor writes the file at the end of init(), before a test starts a command that
    // reads it.
    QSettings store(path(QStringLiteral("settings.ini")), QSettings::IniFormat);
    storeSettings(store, slowSyntax);
    m_settings = std::make_unique<AppSettings>(path(QStringLiteral("window.ini")));
    storeSettings(*appSettings(), slowSyntax);
}

void TestSlowMatching::cleanup()
{
    // The loaded files go first, then the store, then its directory. The check comes last, and a
    // false result fails the test that has just run.
    m_subjects.clear();
    m_settings.reset();
    m_dir.reset();
    m_limit.reset();
    QVERIFY(MatchLimitForTest::searchesGivenUpEnd());
}

// Puts the settings option right after the command name: count-table a.dat becomes count-table
// --settings, the path of settings.ini, a.dat. The list must not be empty, since its first entry
// is the command.
TestSlowMatching::Run TestSlowMatching::cli(const QStringList &arguments) const
{
    return CliTesting::run(m_dir->path(),
                           QStringList{arguments.first(), QStringLiteral("--settings"),
                                       path(QStringLiteral("settings.ini"))} +
                               arguments.mid(1));
}

// The pointers lead into m_subjects, so they must not be used after cleanup() clears it. A failed
// load aborts the program, because QVERIFY returns without a value and cannot stand in a function
// that returns a list.
QList<const SubjectFile *> TestSlowMatching::load(const QString &name)
{
    if (!DataFileTesting::load(services.context(), path(name), m_subjects))
        qFatal("cannot load %s", qPrintable(name));
    QList<const SubjectFile *> subjects;
    for (const SubjectFile &subject : std::as_const(m_subjects))
        subjects << &subject;
    return subjects;
}

void TestSlowMatching::commandStopsAtTheSlowStory_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The file the command would write; empty for standard output.
    QTest::addColumn<QString>("output");
    // The sentence expected at the end of the error message; empty for scores, where the message
    // ends without one.
    QTest::addColumn<QByteArray>("nothingWritten");
    // The row filter is the slow pattern, not the code syntax.
    QTest::addColumn<bool>("slowRowFilter");

    for (const bool filter : {false, true}) {
        const char *slow = filter ? "row filter" : "code syntax";
        if (!filter) {
            QTest::addRow("%s: count table to standard output", slow)
                << QStringList{"count-table", "a.dat"} << QString()
                << QByteArray("No table was written.") << filter;
        }
        QTest::addRow("%s: count table into a file", slow)
            << QStringList{"count-table", "-o", "table.txt", "a.dat"} << QStringLiteral("table.txt")
            << QByteArray("No table was written.") << filter;
        QTest::addRow("%s: agreement report", slow)
            << QStringList{"agreement", "--a", "a.dat", "--b", "scorerB", "-o", "report.tsv"}
            << QStringLiteral("report.tsv") << QByteArray("No report was written.") << filter;
        QTest::addRow("%s: check-codes", slow) << QStringList{"check-codes", "a.dat"} << QString()
                                               << QByteArray("No code was listed.") << filter;
        // The levels each stop as runStopsAtTheFirstSlowStory shows.
        QTest::addRow("%s: scores", slow)
            << QStringList{"scores", "--level", "sentence", "-o", "scores.csv", "a.dat"}
            << QStringLiteral("scores.csv") << QByteArray() << filter;
    }
}

// A table written before stays as it was.
void TestSlowMatching::commandStopsAtTheSlowStory()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QByteArray, nothingWritten);
    QFETCH(bool, slowRowFilter);
    if (slowRowFilter) {
        // Replaces the slow syntax, so that only the row filter can exceed the limit. The store
        // writes its file when this block ends, before the command starts.
        QSettings store(path(QStringLiteral("settings.ini")), QSettings::IniFormat);
        storeSettings(store, QStringLiteral("=[code]"), true);
    }
    const QByteArray earlier = "an earlier output\n";
    if (!output.isEmpty())
        writeFile(path(output), earlier);
    const QMap<QString, QByteArray> dataBefore = filesIn(path(QStringLiteral("scorerB")));
    const QByteArray dataFileBefore = readFile(path(QStringLiteral("a.dat")));

    const Run run = cli(arguments);

    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    const QByteArray file = QDir::toNativeSeparators(path(QStringLiteral("a.dat"))).toUtf8();
    // The row filter runs while a subject's stories are being found, so its message names the
    // subject but no story. The other text breaks off at the opening quote; the check for (a|aa)+
    // below covers the pattern that follows.
    const QByteArray where =
        slowRowFilter
            ? "Finding the stories of subject 1 in " + file + " took longer than " +
                  MatchLimitForTest::seconds().toUtf8() +
                  " s and was stopped at the row filter \"" + slowFilter.toUtf8() + "\"."
            : "Matching story 2 (story2) of subject 1 in " + file + " took longer than " +
                  MatchLimitForTest::seconds().toUtf8() + " s and was stopped at the pattern \"";
    QVERIFY2(run.err.startsWith("quillmar-cli " + arguments.first().toUtf8() + ": " + where),
             run.err);
    QVERIFY2(run.err.contains("(a|aa)+"), run.err);
    QVERIFY2(run.err.endsWith(
                 "A code syntax, code, word or row filter that repeats within a repetition or "
                 "refers back can take that long." +
                 (nothingWritten.isEmpty() ? QByteArray() : " " + nothingWritten) + "\n"),
             run.err);
    // The whole message is a single line, with nothing reported after it.
    QCOMPARE(run.err.count('\n'), 1);
    if (!output.isEmpty())
        QCOMPARE(readFile(path(output)), earlier);
    QCOMPARE(readFile(path(QStringLiteral("a.dat"))), dataFileBefore);
    QCOMPARE(filesIn(path(QStringLiteral("scorerB"))), dataBefore);
}

void TestSlowMatching::runStopsAtTheFirstSlowStory_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("count table") << QStringLiteral("count table");
    QTest::newRow("scores per story") << QStringLiteral("story");
    QTest::newRow("scores per subject") << QStringLiteral("subject");
    QTest::newRow("scores per sentence") << QStringLiteral("sentence");
}

// The run stops at the first slow story, whichever path matches it.
void TestSlowMatching::runStopsAtTheFirstSlowStory()
{
    // This local name hides the method path() here; load() builds the file's path itself.
    QFETCH(QString, path);
    const QList<const SubjectFile *> subjects = load(QStringLiteral("a.dat"));
    MatchRun run;
    if (path == QLatin1String("count table")) {
        // A stopped run gives no lines, not even the header or the counts of the quick first
        // story.
        QCOMPARE(CountTable::countTableLines(subjects, run, SettingsSnapshot::fromSettings()),
                 QStringList());
    } else {
        // The other rows are level names. The result of fromName() is dereferenced, so a new row
        // needs a name it knows.
        const ScoreTable table = ScoreTableBuilder(SettingsSnapshot::fromSettings())
                                     .build(*ScoreLevels::fromName(path), subjects, run);
        QVERIFY(table.columns.isEmpty());
        QVERIFY(table.rows.isEmpty());
    }
    QVERIFY(run.isStopped());
    // Subject 2 has a slow story too, so this also shows that subject 1 is matched first.
    QVERIFY2(run.message().startsWith(QStringLiteral("Matching story 2 (story2) of subject 1 in ")),
             qPrintable(run.message()));
    QVERIFY2(run.message().contains(
                 QStringLiteral(" took longer than %1 s ").arg(MatchLimitForTest::seconds())),
             qPrintable(run.message()));
}

// Without the slow syntax the same stories count in full.
void TestSlowMatching::normalPatternsRunToTheEnd()
{
    // Under the usual limit: a slow sanitizer build stays far inside it.
    m_limit.reset();
    appSettings()->setValue(SettingsKeys::codeSyntax, QStringLiteral("[code]"));
    const QList<const SubjectFile *> subjects = load(QStringLiteral("a.dat"));
    MatchRun run;
    const QStringList lines =
        CountTable::countTableLines(subjects, run, SettingsSnapshot::fromSettings());
    QVERIFY(!run.isStopped());
    QCOMPARE(run.message(), QString());
    // For subject 1, "He won aach1." gives 3 words and one ach1, and the slow response 16 words
    // and 8 aff1. Subject 2 has the slow response first, then "She won aaff1." with 3 words and
    // one aff1. The syntax is now the bare code, so it is found after the extra a as well.
    QCOMPARE(lines, QStringList({"filename\tsubject\tstory1_blocknum\tstory2_blocknum\tstory1_wc\t"
                                 "story2_wc\tstory1_ach1\tstory1_aff1\tstory2_ach1\tstory2_aff1",
                                 "a.dat\t1\t1\t1\t3\t16\t1\t0\t0\t8",
                                 "a.dat\t2\t1\t1\t16\t3\t0\t8\t0\t1"}));
}

QTEST_MAIN(TestSlowMatching)
#include "tst_slowmatching.moc"
