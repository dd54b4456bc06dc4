/*
 * Runs the check-codes command as a child process on two small data files in a fresh temporary
 * folder and compares standard output, standard error and exit status. init() lays out the data,
 * checkCodes() stores the code syntax, two code groups and an optional sentence rule before it
 * starts the tool, and the tests judge what comes back. The expected status is 0 without findings,
 * 2 with findings, and 1 when a file or the syntax cannot be used.
 */
#include "clitesting.h"
#include "core/settings/settingskeys.h"
#include "datafiletesting.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Runs the built quillmar-cli check-codes on small data files and holds its
// lines and exit status against findings worked out by hand.
class TestCheckCodes : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row, so no run sees files or
    // settings left by another.
    void init();
    void findings_data();
    void findings();
    void unreadableFileIsReported();
    void syntaxWithoutCodeStopsTheChecks();

private:
    using Run = CliTesting::Run;

    Run checkCodes(const QStringList &files, const QString &rule = {},
                   const QString &syntax = QStringLiteral("=[code]")) const;
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

using DataFileTesting::readFile;
using DataFileTesting::writeFile;

// Subject 17 ran story1 twice; subject 9 has a clean story.
const QByteArray stories =
    "date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse\r\n"
    "1/1/2020\t10:00\t17\t1\t1\tb\tstory1\tHe won =ach1 =ach1. Then =ach1 again.\r\n"
    "1/1/2020\t10:00\t17\t1\t2\tb\tstory1\tDr. =aff1 Smith =aff2 came =zz9\r\n"
    "1/1/2020\t10:00\t9\t1\t1\tb\tstory1\tShe laughed =aff1. He won =ach1.\r\n"
    "1/1/2020\t10:00\t9\t1\t2\tb\tintro\t=bad1 is no story";

const QByteArray clean =
    "date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse\r\n"
    "1/1/2020\t10:00\t5\t1\t1\tb\tstory1\tNo codes at all.";

} // namespace

void TestCheckCodes::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    writeFile(path(QStringLiteral("a.dat")), stories);
    writeFile(path(QStringLiteral("clean.dat")), clean);
}

TestCheckCodes::Run TestCheckCodes::checkCodes(const QStringList &files, const QString &rule,
                                               const QString &syntax) const
{
    const QString settings = path(QStringLiteral("settings.ini"));
    {
        // The inner block closes before the run because the QSettings destructor writes
        // settings.ini to disk; the child process would otherwise read an old or missing file.
        QSettings store(settings, QSettings::IniFormat);
        store.clear();
        store.setValue(SettingsKeys::codeSyntax.key, syntax);
        // aff1 and aff2 share one group, so the second of them in a sentence counts as a repeat:
        // "Dr. =aff1 Smith =aff2" gives a finding for =aff2 although the two codes differ.
        store.setValue(SettingsKeys::legalCodes(0).key, QStringLiteral("aff1 aff2"));
        store.setValue(SettingsKeys::legalCodes(1).key, QStringLiteral("ach1"));
        // Without a rule the key stays unset, so that the tool's own default decides.
        if (!rule.isEmpty())
            store.setValue(SettingsKeys::sentenceRule.key, rule);
    }
    return CliTesting::run(
        m_dir->path(),
        QStringList{QStringLiteral("check-codes"), QStringLiteral("--settings"), settings} + files);
}

void TestCheckCodes::findings_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("exitCode");

    const QByteArray header = "file\tsubject\ttrialcode\toccurrence\tsentence\tkind\tcode\n";
    // "Dr." ends no sentence: both affiliation codes stand in one.
    const QByteArray onceFindings = "a.dat\t17\tstory1\t1\t1\trepeated-in-sentence\t=ach1\n"
                                    "a.dat\t17\tstory1\t2\t1\trepeated-in-sentence\t=aff2\n"
                                    "a.dat\t17\tstory1\t2\t1\tunknown-code\t=zz9\n";
    QTest::newRow("once per sentence, the default")
        << QString() << QStringList{"a.dat"} << header + onceFindings << 2;
    // "Then =ach1 again." follows a sentence that already holds =ach1, so this rule adds one line.
    // Subject 9 also has codes in neighbouring sentences, but =aff1 and =ach1 belong to different
    // groups and give none.
    QTest::newRow("second sentence")
        << QStringLiteral("secondSentence") << QStringList{"clean.dat", "a.dat"}
        << header + "a.dat\t17\tstory1\t1\t1\trepeated-in-sentence\t=ach1\n"
                    "a.dat\t17\tstory1\t1\t2\tconsecutive-sentences\t=ach1\n"
                    "a.dat\t17\tstory1\t2\t1\trepeated-in-sentence\t=aff2\n"
                    "a.dat\t17\tstory1\t2\t1\tunknown-code\t=zz9\n"
        << 2;
    // Unknown codes are reported whatever the rule; only the repeats disappear.
    QTest::newRow("no rule") << QStringLiteral("none") << QStringList{"a.dat"}
                             << header + "a.dat\t17\tstory1\t2\t1\tunknown-code\t=zz9\n"
                             << 2;
    QTest::newRow("nothing found")
        << QStringLiteral("secondSentence") << QStringList{"clean.dat"} << header << 0;
}

void TestCheckCodes::findings()
{
    QFETCH(QString, rule);
    QFETCH(QStringList, files);
    QFETCH(QByteArray, lines);
    QFETCH(int, exitCode);

    const Run run = checkCodes(files, rule);
    QCOMPARE(run.out, lines);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, exitCode);
    // Checking writes nothing.
    QCOMPARE(readFile(path(QStringLiteral("a.dat"))), stories);
    QCOMPARE(readFile(path(QStringLiteral("clean.dat"))), clean);
}

void TestCheckCodes::unreadableFileIsReported()
{
    const Run run = checkCodes({QStringLiteral("missing.dat"), QStringLiteral("clean.dat")});
    QCOMPARE(run.exitCode, 1);
    // The header still comes out and clean.dat adds no line, so the status of 1 stems from the
    // missing file alone.
    QCOMPARE(run.out, QByteArray("file\tsubject\ttrialcode\toccurrence\tsentence\tkind\tcode\n"));
    QCOMPARE(run.err, QByteArray("missing.dat: No such file.\n"));
}

void TestCheckCodes::syntaxWithoutCodeStopsTheChecks()
{
    // The syntax lacks the [code] placeholder. The run has to stop before it prints even the
    // header, so that nobody takes empty findings for a good result.
    const Run run = checkCodes({QStringLiteral("a.dat")}, QString(), QStringLiteral("=code"));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY(run.err.contains("has no [code]"));
}

QTEST_GUILESS_MAIN(TestCheckCodes)
#include "tst_checkcodes.moc"
