/*
 * Runs the command-line program through CliTesting::run on three copied data files and compares
 * what it prints or writes, byte for byte, with stored files. init() makes a fresh temporary
 * folder before each test row, so a test may move its copies or write beside them without touching
 * the fixtures or the next row. Settings and expected output come straight from the fixture
 * folder, while the copies serve as input; agreement() first sorts them into two folders, one per
 * scorer. Reports and codebooks go through withoutTime() on both sides, since the lines that tell
 * when they were made cannot match.
 */
#include "clitesting.h"
#include "fixturefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The exports give the same bytes as before they counted in one scan and
// wrote as they went: each expected file in tests/fixtures/exports was
// written once by the program as it stood then, from the data files beside
// it (UTF-8 with CR LF, Windows-1252, UTF-8 with a byte-order mark) under
// settings with a code syntax literal around [code] and one with a code that
// is a pattern.
class TestExportBytes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void countTable_data();
    void countTable();
    void scores_data();
    void scores();
    void clipboardText();
    void responseFiles();
    void agreement();

private:
    QString fixture(const QString &name) const;
    QStringList dataFiles() const;

    // Replaced in init(); destroying the old object removes its folder with all that the last row
    // left there.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// A report or codebook without the lines that say when it was made.
QByteArray withoutTime(const QByteArray &text)
{
    // Splitting at the line feed keeps a CR at the end of its line and a final line end as an
    // empty last piece, so the join restores the remaining lines exactly: "Made (UTC) x\r\nA\r\n"
    // becomes "A\r\n".
    QList<QByteArray> lines = text.split('\n');
    lines.removeIf([](const QByteArray &line) {
        return line.startsWith("Made (UTC)") || line.startsWith("Quillmar ");
    });
    return lines.join('\n');
}

} // namespace

QString TestExportBytes::fixture(const QString &name) const
{
    // QUILLMAR_FIXTURES has to be a string literal defined by the build, because it is joined with
    // the literal beside it at compile time.
    return QStringLiteral(QUILLMAR_FIXTURES "/exports/") + name;
}

QStringList TestExportBytes::dataFiles() const
{
    return {m_dir->filePath(QStringLiteral("a.dat")), m_dir->filePath(QStringLiteral("b.dat")),
            m_dir->filePath(QStringLiteral("c.dat"))};
}

void TestExportBytes::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    for (const QString &name :
         {QStringLiteral("a.dat"), QStringLiteral("b.dat"), QStringLiteral("c.dat")}) {
        // Copied as raw bytes with no decoding in between, so the encodings, line ends and
        // byte-order mark reach the program unchanged.
        FixtureFiles::writeFile(m_dir->filePath(name),
                                FixtureFiles::readFile(fixture(QStringLiteral("data/") + name)));
    }
}

void TestExportBytes::countTable_data()
{
    QTest::addColumn<QString>("settings");
    // Each name picks a pair of fixtures: "bang" runs with bang.ini and expects
    // counttable-bang.tsv.
    for (const char *settings : {"equals", "bang", "hash", "pattern"})
        QTest::newRow(settings) << QString::fromLatin1(settings);
}

// To standard output and into a file alike; one later story of a trialcode
// is left out, which the exit status says.
void TestExportBytes::countTable()
{
    QFETCH(QString, settings);
    const QByteArray expected =
        FixtureFiles::readFile(fixture(QStringLiteral("counttable-%1.tsv").arg(settings)));
    // An empty expected file would equal an empty output, so that case is ruled out before
    // anything is compared.
    QVERIFY(!expected.isEmpty());
    const QStringList common = {QStringLiteral("count-table"), QStringLiteral("--settings"),
                                fixture(settings + QStringLiteral(".ini"))};
    const CliTesting::Run printed = CliTesting::run(m_dir->path(), common + dataFiles());
    QCOMPARE(printed.exitCode, 2);
    QCOMPARE(printed.out, expected);

    const QString output = m_dir->filePath(QStringLiteral("table.tsv"));
    const CliTesting::Run written = CliTesting::run(
        m_dir->path(), common + QStringList{QStringLiteral("-o"), output} + dataFiles());
    QCOMPARE(written.exitCode, 2);
    QCOMPARE(FixtureFiles::readFile(output), expected);
}

void TestExportBytes::scores_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    for (const char *settings : {"equals", "bang", "hash", "pattern"}) {
        // addRow() formats its name as printf does; "bang" gives the row "story, bang", which
        // expects scores-story-bang.csv.
        QTest::addRow("story, %s", settings)
            << QString::fromLatin1(settings) << QStringList{"--level", "story"}
            << QStringLiteral("scores-story-%1.csv").arg(QString::fromLatin1(settings));
    }
    QTest::newRow("subject, equals")
        << "equals" << QStringList{"--level", "subject"} << "scores-subject-equals.csv";
    QTest::newRow("sentence, equals")
        << "equals" << QStringList{"--level", "sentence"} << "scores-sentence-equals.csv";
    QTest::newRow("sentence, TSV with a byte-order mark")
        << "equals" << QStringList{"--level", "sentence", "--bom"}
        << "scores-sentence-equals-bom.tsv";
}

void TestExportBytes::scores()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    // The output takes the suffix of the expected file: scores-sentence-equals-bom.tsv leads to
    // scores.tsv, the other rows to scores.csv. No option in the table names TSV, so keep the
    // suffix when adding rows.
    const QString output =
        m_dir->filePath(QStringLiteral("scores.") + QFileInfo(expected).suffix());
    const CliTesting::Run run = CliTesting::run(
        m_dir->path(),
        QStringList{QStringLiteral("scores"), QStringLiteral("--settings"),
                    fixture(settings + QStringLiteral(".ini")), QStringLiteral("-o"), output} +
            options + dataFiles());
    // Either status is accepted and the bytes below decide; any other status fails with the
    // program's error output as the message.
    QVERIFY2(run.exitCode == 0 || run.exitCode == 2, run.err.constData());
    QCOMPARE(FixtureFiles::readFile(output), FixtureFiles::readFile(fixture(expected)));
    // The codebook lies beside the scores under the full file name plus a suffix, as in
    // scores.csv.codebook.txt. A row whose fixture has no codebook compares the scores alone.
    const QString codebook = fixture(expected + QStringLiteral(".codebook.txt"));
    if (QFileInfo::exists(codebook)) {
        QCOMPARE(withoutTime(FixtureFiles::readFile(output + QStringLiteral(".codebook.txt"))),
                 withoutTime(FixtureFiles::readFile(codebook)));
    }
}

void TestExportBytes::clipboardText()
{
    const CliTesting::Run run = CliTesting::run(
        m_dir->path(), QStringList{QStringLiteral("clipboard-text"), QStringLiteral("--settings"),
                                   fixture(QStringLiteral("equals.ini"))} +
                           dataFiles());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, FixtureFiles::readFile(fixture(QStringLiteral("clipboard.txt"))));
}

void TestExportBytes::responseFiles()
{
    const QString folder = m_dir->filePath(QStringLiteral("responses"));
    // Made empty before the run, so what filesIn() finds there afterwards was put there by the
    // program.
    QVERIFY(QDir().mkpath(folder));
    const CliTesting::Run run = CliTesting::run(
        m_dir->path(),
        QStringList{QStringLiteral("export-responses"), QStringLiteral("--settings"),
                    fixture(QStringLiteral("equals.ini")), QStringLiteral("--to"), folder} +
            dataFiles());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(FixtureFiles::filesIn(folder),
             FixtureFiles::filesIn(fixture(QStringLiteral("responses"))));
}

// Scorer B's copy of a.dat codes two stories otherwise; b.dat and c.dat are
// the same on both sides.
void TestExportBytes::agreement()
{
    QDir folder(m_dir->path());
    QVERIFY(folder.mkdir(QStringLiteral("a")) && folder.mkdir(QStringLiteral("b")));
    for (const QString &name :
         {QStringLiteral("a.dat"), QStringLiteral("b.dat"), QStringLiteral("c.dat")}) {
        // Moving the copies means that the paths from dataFiles() no longer exist here; the
        // command gets the two folders instead.
        QVERIFY(QFile::rename(folder.filePath(name), folder.filePath(QStringLiteral("a/") + name)));
        const QString scorerB =
            name == QLatin1String("a.dat") ? QStringLiteral("data-b/") : QStringLiteral("data/");
        FixtureFiles::writeFile(folder.filePath(QStringLiteral("b/") + name),
                                FixtureFiles::readFile(fixture(scorerB + name)));
    }
    // The relative names a, b and report.tsv count from the folder given first to run(); the
    // report is read back from that same folder below.
    const CliTesting::Run run = CliTesting::run(
        m_dir->path(), {QStringLiteral("agreement"), QStringLiteral("--settings"),
                        fixture(QStringLiteral("equals.ini")), QStringLiteral("-a"),
                        QStringLiteral("a"), QStringLiteral("-b"), QStringLiteral("b"),
                        QStringLiteral("-o"), QStringLiteral("report.tsv")});
    QCOMPARE(run.exitCode, 0);
    // The printed text is compared whole; only the report has lines taken out before the
    // comparison.
    QCOMPARE(run.out,
             FixtureFiles::readFile(fixture(QStringLiteral("agreement-equals-printed.txt"))));
    QCOMPARE(withoutTime(FixtureFiles::readFile(folder.filePath(QStringLiteral("report.tsv")))),
             withoutTime(FixtureFiles::readFile(fixture(QStringLiteral("agreement-equals.tsv")))));
}

// A core application is enough, since the program under test is run by command line and no widget
// is made here; the tests need no display.
QTEST_GUILESS_MAIN(TestExportBytes)
#include "tst_exportbytes.moc"
