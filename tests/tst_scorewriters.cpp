/*
 * Pins down what a table of scores looks like once written: the delimited text, SPSS variable
 * names, column names and meanings, codebook, and the files left on disk after a write succeeds or
 * fails. The writer tests pass one small sample table and a provenance of constant time to the
 * code under test, so expected bytes can be spelled out; the naming tests build columns of their
 * own. Functions ending in _data supply rows, and Qt Test runs the function of the same name once
 * per row, which reads its values with QFETCH. The class keeps no state between tests.
 */
#include "core/export/exportprovenance.h"
#include "core/scores/delimitedscorewriter.h"
#include "core/scores/scorecodebook.h"
#include "core/scores/scorecolumnmeanings.h"
#include "core/scores/scorefileformat.h"
#include "core/scores/scorefilewriter.h"
#include "core/scores/scoretable.h"
#include "core/scores/spssvariablenames.h"
#include "fixturefiles.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <clocale>

// The files a scores table is written in. What R, readxl, haven and PSPP make
// of the Excel and SPSS files is checked by scores_in_r (check-scores-in-r.sh).
class TestScoreWriters : public QObject
{
    Q_OBJECT

private slots:
    void delimitedText_data();
    void delimitedText();
    void spssNames_data();
    void spssNames();
    void uniqueNamesAndMeanings_data();
    void uniqueNamesAndMeanings();
    void sumsSayTheirRule_data();
    void sumsSayTheirRule();
    void codebookText();
    void formatsFromNames();
    void writesEveryFormat_data();
    void writesEveryFormat();
    void excelNumbersKeepTheirPointInAnyLocale();
    void failedWriteLeavesNoFile_data();
    void failedWriteLeavesNoFile();
    void unwritableCodebookFailsTheExport();
};

namespace {

// The rows are picked for what they do to a writer: a plain one, one with a letter outside ASCII,
// a comma, quotes and no numbers, and one with a tab and numbers that need an exponent. A row
// holds one value per column in column order, and meanings runs parallel to columns. The expected
// bytes in delimitedText_data() and codebookText() spell this table out, so a change here has to
// be made there too.
ScoreTable sampleTable()
{
    ScoreTable table;
    table.columns = {{QStringLiteral("file"), QString(), false},
                     {QStringLiteral("subject"), QString(), false},
                     {QStringLiteral("wc"), QString(), true},
                     {QStringLiteral("Power_resid"), QStringLiteral("Power"), true}};
    // The two default QVariants in the second row stand for missing numbers. They must come out as
    // empty fields, as in "Jürgen,,", and not as 0, which would read as a real score.
    table.rows = {
        {QStringLiteral("a.dat"), QStringLiteral("1"), 120.0, -0.1},
        {QStringLiteral("müller, \"2\".dat"), QStringLiteral("Jürgen"), QVariant(), QVariant()},
        {QStringLiteral("tab\there"), QStringLiteral("3"), 1e20, 2.5e-7}};
    // Set by hand instead of through ScoreColumnMeanings::apply(), so the codebook test does not
    // hang on the wording that the naming tests check.
    table.meanings = {QStringLiteral("the data file's name"), QStringLiteral("the subject's id"),
                      QStringLiteral("words"), QStringLiteral("a residual")};
    return table;
}

// Made at a fixed time given in another zone: written in UTC whatever the
// machine's zone.
ExportProvenance sampleProvenance()
{
    // The offset is 7200 seconds, so 23:30:05 here is 21:30:05 in UTC on the same day.
    // codebookText() expects that time twice: to the minute in the title line and to the second
    // under "Made (UTC)".
    ExportProvenance provenance(
        QStringLiteral("scores per subject"),
        QDateTime(QDate(2026, 12, 31), QTime(23, 30, 5), QTimeZone(3600 * 2)));
    // An added entry follows the program, export and time lines in the codebook, as "Subjects: 3".
    provenance.add(QStringLiteral("Subjects"), QStringLiteral("3"));
    return provenance;
}

// An empty group marks a column that belongs to no group, such as a fixed column or the count of a
// single code; the same name with a group given is described as that group's imagery. Text columns
// have to pass false for numeric and so must spell out the empty group as well.
ScoreColumn column(const char *name, const char *group = "", bool numeric = true)
{
    return {QString::fromUtf8(name), QString::fromUtf8(group), numeric};
}

} // namespace

// The expected bytes hold the quoting rule. A field here is quoted when it contains the separator
// or a quote and is bare otherwise, and a quote inside it is doubled, so "2" becomes ""2"" within
// the quoted file name. Lines end in CR LF, the last one included, and letters are UTF-8. Numbers
// take a short form: 120.0 is written 120, -0.1 stays -0.1, and 1e20 becomes 1e+20.
void TestScoreWriters::delimitedText_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("csv") << QChar(u',') << false
                         << QByteArray("file,subject,wc,Power_resid\r\n"
                                       "a.dat,1,120,-0.1\r\n"
                                       "\"m\xc3\xbcller, \"\"2\"\".dat\",J\xc3\xbcrgen,,\r\n"
                                       "tab\there,3,1e+20,2.5e-07\r\n");
    // The three bytes of the mark stand in a literal of their own because a hex escape takes in as
    // many hex digits as follow it: joined to the next literal, \xbf would swallow the f of
    // "file". The bytes after the mark are the same as in the row without it.
    QTest::newRow("csv with a byte-order mark")
        << QChar(u',') << true
        << QByteArray("\xef\xbb\xbf"
                      "file,subject,wc,Power_resid\r\n"
                      "a.dat,1,120,-0.1\r\n"
                      "\"m\xc3\xbcller, \"\"2\"\".dat\",J\xc3\xbcrgen,,\r\n"
                      "tab\there,3,1e+20,2.5e-07\r\n");
    // The separator decides which fields need quotes. The third file name, which holds a tab, is
    // quoted here and bare in the csv rows, while the second keeps its quotes without a comma
    // separator because it contains quote characters itself.
    QTest::newRow("tsv") << QChar(u'\t') << false
                         << QByteArray("file\tsubject\twc\tPower_resid\r\n"
                                       "a.dat\t1\t120\t-0.1\r\n"
                                       "\"m\xc3\xbcller, \"\"2\"\".dat\"\tJ\xc3\xbcrgen\t\t\r\n"
                                       "\"tab\there\"\t3\t1e+20\t2.5e-07\r\n");
}

void TestScoreWriters::delimitedText()
{
    QFETCH(QChar, separator);
    QFETCH(bool, byteOrderMark);
    QFETCH(QByteArray, expected);
    // Whole byte arrays are compared, so a wrong line end, a missing last one or a stray mark
    // fails as well.
    QCOMPARE(DelimitedScoreWriter::text(sampleTable(), separator, byteOrderMark), expected);
}

// The expected list runs parallel to the columns. When two names clash, the later column gives way
// to the earlier one, so the order within a row is part of the case.
void TestScoreWriters::spssNames_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("fine names stay") << QStringList{"file", "subject", "Power_sum"}
                                     << QStringList{"file", "subject", "Power_sum"};
    // A name that starts with a digit or an underscore gets a v in front, a reserved word in
    // capitals or small letters gets an underscore behind and keeps its case, and a hyphen inside
    // a name turns into an underscore.
    QTest::newRow("a letter first, reserved words changed")
        << QStringList{"1a", "_x", "to", "WITH", "ach-1"}
        << QStringList{"v1a", "v_x", "to_", "WITH_", "ach_1"};
    // Clashes are judged without regard to case and against the names already given out. WC
    // clashes with wc and becomes WC_2; the column really called wc_2 then clashes with that and
    // becomes wc_2_2. The names a.b and a-b differ only until their signs are replaced, so
    // uniqueness has to be settled after the replacement.
    QTest::newRow("unique in upper and lower case")
        << QStringList{"wc", "WC", "wc_2", "a.b", "a-b"}
        << QStringList{"wc", "WC_2", "wc_2_2", "a_b", "a_b_2"};
    const QString long70 = QString(70, QLatin1Char('x'));
    // Both names are cut to the same 64 letters, so the second needs a number. Adding _2 to 64
    // letters would give 66 bytes, so the name is first cut to 62 to make room, and 62 + 2 is 64
    // again.
    QTest::newRow("at most 64 bytes")
        << QStringList{long70, long70}
        << QStringList{QString(64, QLatin1Char('x')), QString(62, QLatin1Char('x')) + "_2"};
    // 32 two-byte letters are 64 bytes; the 33rd does not fit.
    QTest::newRow("cut at a character")
        << QStringList{QString(33, QChar(0xFC))} << QStringList{QString(32, QChar(0xFC))};
}

void TestScoreWriters::spssNames()
{
    QFETCH(QStringList, columns);
    QFETCH(QStringList, expected);
    QCOMPARE(SpssVariableNames::forColumns(columns), expected);
}

// Names and meanings hold one entry per input column. A number that keeps a group apart goes into
// its stem, before the ending: the second group's Pow_er_per1000 becomes Pow_er_2_per1000, and its
// other columns take the same number. The meanings must quote the names as changed, so the formula
// reads Pow_er_2_sum / wc * 1,000; with the old name it would point the reader to the first
// group's sum. The group's own name, "Pow-er", is kept in the text.
void TestScoreWriters::uniqueNamesAndMeanings_data()
{
    QTest::addColumn<ScoreLevel>("level");
    QTest::addColumn<QList<ScoreColumn>>("columns");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("meanings");

    // "Pow er" and "Pow-er" both have the stem Pow_er; the second group keeps
    // one stem of its own for all its columns.
    QTest::newRow("subject level, two groups of one stem")
        << ScoreLevel::Subject
        << QList<ScoreColumn>{column("file", "", false),
                              column("subject", "", false),
                              column("stories"),
                              column("wc"),
                              column("Pow_er_sum", "Pow er"),
                              column("Pow_er_per1000", "Pow er"),
                              column("Pow_er_resid", "Pow er"),
                              column("Pow_er_resid_robust", "Pow er"),
                              column("Pow_er_sum", "Pow-er"),
                              column("Pow_er_per1000", "Pow-er"),
                              column("Pow_er_resid", "Pow-er"),
                              column("Pow_er_resid_robust", "Pow-er")}
        << QStringList{"file",           "subject",
                       "stories",        "wc",
                       "Pow_er_sum",     "Pow_er_per1000",
                       "Pow_er_resid",   "Pow_er_resid_robust",
                       "Pow_er_2_sum",   "Pow_er_2_per1000",
                       "Pow_er_2_resid", "Pow_er_2_resid_robust"}
        << QStringList{"the data file's name",
                       "the subject's id",
                       "stories of the subject",
                       "words of all the subject's stories, codes not counted",
                       "Pow er imagery, scored once per sentence, over all stories",
                       "Pow_er_sum per 1,000 words (Pow_er_sum / wc * 1,000)",
                       "least-squares residual of Pow_er_sum on words / 1,000",
                       "robust residual of Pow_er_sum on words / 1,000, Huber k = 1.345",
                       "Pow-er imagery, scored once per sentence, over all stories",
                       "Pow_er_2_sum per 1,000 words (Pow_er_2_sum / wc * 1,000)",
                       "least-squares residual of Pow_er_2_sum on words / 1,000",
                       "robust residual of Pow_er_2_sum on words / 1,000, Huber k = 1.345"};
    // Here the two groups share their name as well as their stem, so only the repeated column name
    // separates them in the input. The second becomes Power_2_sum, but both meanings read alike,
    // since they cite the group's name and not the column's.
    QTest::newRow("story level, two groups of one name")
        << ScoreLevel::Story
        << QList<ScoreColumn>{column("file", "", false),
                              column("subject", "", false),
                              column("trialcode", "", false),
                              column("occurrence"),
                              column("position"),
                              column("blocknum"),
                              column("wc"),
                              column("sentences"),
                              column("Power_sum", "Power"),
                              column("Power_sum", "Power")}
        << QStringList{"file",     "subject", "trialcode", "occurrence", "position",
                       "blocknum", "wc",      "sentences", "Power_sum",  "Power_2_sum"}
        << QStringList{"the data file's name",
                       "the subject's id",
                       "the story's trialcode",
                       "1, 2, ... among the subject's stories with this trialcode",
                       "the story's place among the subject's stories, from 1",
                       "the story's block number",
                       "words of the story, codes not counted",
                       "sentences of the story",
                       "Power imagery, scored once per sentence, in the story",
                       "Power imagery, scored once per sentence, in the story"};
    // A code named as a fixed column, and a group named as a code's sum.
    QTest::newRow("story level, a code named wc")
        << ScoreLevel::Story
        << QList<ScoreColumn>{column("file", "", false),
                              column("subject", "", false),
                              column("trialcode", "", false),
                              column("occurrence"),
                              column("position"),
                              column("blocknum"),
                              column("wc"),
                              column("sentences"),
                              column("wc"),
                              column("A_sum"),
                              column("A_sum", "A")}
        << QStringList{"file", "subject",   "trialcode", "occurrence", "position", "blocknum",
                       "wc",   "sentences", "wc_2",      "A_sum",      "A_2_sum"}
        << QStringList{"the data file's name",
                       "the subject's id",
                       "the story's trialcode",
                       "1, 2, ... among the subject's stories with this trialcode",
                       "the story's place among the subject's stories, from 1",
                       "the story's block number",
                       "words of the story, codes not counted",
                       "sentences of the story",
                       "count of the code wc in the story",
                       "count of the code A_sum in the story",
                       "A imagery, scored once per sentence, in the story"};
    // At this level a group's column has no ending such as _sum, so the number goes at the end: wc
    // becomes wc_2. The word count comes first and keeps its name, and so does Ach, which clashes
    // with nothing. The two wc columns must get different meanings, which only their group tells
    // apart.
    QTest::newRow("sentence level, a group named wc")
        << ScoreLevel::Sentence << QList<ScoreColumn>{column("file", "", false),
                                                      column("subject", "", false),
                                                      column("trialcode", "", false),
                                                      column("occurrence"),
                                                      column("sentence"),
                                                      column("wc"),
                                                      column("wc", "wc"),
                                                      column("Ach", "Ach")}
        << QStringList{"file",     "subject", "trialcode", "occurrence",
                       "sentence", "wc",      "wc_2",      "Ach"}
        << QStringList{"the data file's name",
                       "the subject's id",
                       "the story's trialcode",
                       "1, 2, ... among the subject's stories with this trialcode",
                       "the sentence's place in the story, from 1",
                       "words of the sentence, codes not counted",
                       "wc imagery in the sentence, scored once per sentence; a story's sentences "
                       "add up to its score",
                       "Ach imagery in the sentence, scored once per sentence; a story's sentences "
                       "add up to its score"};
}

// The rule is held at OncePerSentence, so the meanings in the rows above carry that wording;
// sumsSayTheirRule() goes through the other rules.
void TestScoreWriters::uniqueNamesAndMeanings()
{
    QFETCH(ScoreLevel, level);
    QFETCH(QList<ScoreColumn>, columns);
    QFETCH(QStringList, names);
    QFETCH(QStringList, meanings);

    ScoreTable table;
    table.columns = columns;
    ScoreColumnMeanings::apply(table, level, SentenceRule::OncePerSentence);
    // Names are gathered after apply(), which renames the columns within the table and fills in
    // its meanings.
    QStringList written;
    for (const ScoreColumn &c : std::as_const(table.columns))
        written << c.name;
    QCOMPARE(written, names);
    QCOMPARE(table.meanings, meanings);
}

// The rule changes only the middle part of a sum's meaning. Under SecondSentence the text says
// that a sentence right after a scoring one does not score: of two neighbouring sentences with the
// same imagery, the first counts and the second does not.
void TestScoreWriters::sumsSayTheirRule_data()
{
    QTest::addColumn<SentenceRule>("rule");
    QTest::addColumn<QString>("sum");
    QTest::newRow("none") << SentenceRule::None
                          << "Achievement imagery, every code counted, over all stories";
    QTest::newRow("once per sentence")
        << SentenceRule::OncePerSentence
        << "Achievement imagery, scored once per sentence, over all stories";
    QTest::newRow("second sentence")
        << SentenceRule::SecondSentence
        << "Achievement imagery, scored once per sentence and not in the sentence after one "
           "that scores it, over all stories";
}

// The raw count of codes says so whatever the rule.
void TestScoreWriters::sumsSayTheirRule()
{
    QFETCH(SentenceRule, rule);
    QFETCH(QString, sum);
    ScoreTable table;
    table.columns = {column("file", "", false),
                     column("subject", "", false),
                     column("stories"),
                     column("wc"),
                     column("Achievement_sum", "Achievement"),
                     column("Achievement_codes", "Achievement")};
    ScoreColumnMeanings::apply(table, ScoreLevel::Subject, rule);
    // The first four meanings belong to file, subject, stories and wc. Skipping them leaves those
    // of Achievement_sum, which follows the rule, and Achievement_codes, which must read the same
    // in all three rows.
    QCOMPARE(table.meanings.mid(4),
             (QStringList{sum, "codes of Achievement, every code counted, over all stories"}));
}

// The codebook has a title line, then one "name: meaning" line per column, then the provenance,
// with blank lines between the parts. It uses CR LF like the delimited files. The meanings come
// from the table as they stand, so they have to be set before the codebook is made.
void TestScoreWriters::codebookText()
{
    // QUILLMAR_VERSION has to be a macro for a string literal, since the compiler joins it to the
    // literals on either side.
    const QByteArray expected =
        "Quillmar " QUILLMAR_VERSION ", scores per subject, 2026-12-31 21:30 UTC\r\n"
        "\r\n"
        "Columns\r\n"
        "file: the data file's name\r\n"
        "subject: the subject's id\r\n"
        "wc: words\r\n"
        "Power_resid: a residual\r\n"
        "\r\n"
        "How it was made\r\n"
        "Program: Quillmar " QUILLMAR_VERSION "\r\n"
        "Export: scores per subject\r\n"
        "Made (UTC): 2026-12-31T21:30:05Z\r\n"
        "Subjects: 3\r\n";
    QCOMPARE(ScoreCodebook::text(sampleTable(), sampleProvenance()), expected);
    // The ending is added to the whole file name and does not replace .csv, so scores.csv and
    // scores.tsv in one folder get a codebook each.
    QCOMPARE(ScoreCodebook::filePathBeside("/x/scores.csv"),
             QStringLiteral("/x/scores.csv.codebook.txt"));
}

// fromName() takes a bare format name, while fromFileName() goes by the ending of a path and
// ignores its case. An unknown name or a missing ending gives nullopt and no default format, so a
// caller has to handle that; xls is not taken for xlsx.
void TestScoreWriters::formatsFromNames()
{
    QCOMPARE(ScoreFileFormats::fromName("sav"), ScoreFileFormat::Sav);
    QCOMPARE(ScoreFileFormats::fromName("xls"), std::nullopt);
    QCOMPARE(ScoreFileFormats::fromFileName("/x/Scores.XLSX"), ScoreFileFormat::Xlsx);
    QCOMPARE(ScoreFileFormats::fromFileName("scores.tsv"), ScoreFileFormat::Tsv);
    QCOMPARE(ScoreFileFormats::fromFileName("scores"), std::nullopt);
}

// Only the first bytes are compared, enough to show that the requested format was written. The two
// text rows also show that the file opens with its header line, with no byte-order mark before it.
void TestScoreWriters::writesEveryFormat_data()
{
    QTest::addColumn<ScoreFileFormat>("format");
    QTest::addColumn<QByteArray>("magic");

    QTest::newRow("csv") << ScoreFileFormat::Csv << QByteArray("file,subject");
    QTest::newRow("tsv") << ScoreFileFormat::Tsv << QByteArray("file\tsubject");
    // A zip archive, and SPSS's record type of a system file.
    QTest::newRow("xlsx") << ScoreFileFormat::Xlsx << QByteArray("PK\x03\x04");
    QTest::newRow("sav") << ScoreFileFormat::Sav << QByteArray("$FL2");
}

void TestScoreWriters::writesEveryFormat()
{
    QFETCH(ScoreFileFormat, format);
    QFETCH(QByteArray, magic);

    QTemporaryDir dir;
    // The target has no ending, so the format can come only from the argument. It also exists
    // already, so a successful write has to replace the old content and not add to it.
    const QString path = FixtureFiles::writeFile(dir.filePath("scores"), "old content");
    QString error;
    QVERIFY(ScoreFileWriter::write(path, sampleTable(), sampleProvenance(), format, false, &error));
    QVERIFY(error.isEmpty());
    QVERIFY(FixtureFiles::readFile(path).startsWith(magic));
    // Nothing beside the target but a text file's codebook: temporary files are gone.
    const bool text = format == ScoreFileFormat::Csv || format == ScoreFileFormat::Tsv;
    // The list is compared whole, so an extra file fails the test. An Excel or SPSS file must come
    // without a codebook beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             text ? (QStringList{"scores", "scores.codebook.txt"}) : QStringList{"scores"});
    if (text) {
        // The text is made a second time for this comparison. That works because the sample
        // provenance has a constant time; one stamped with the current time could differ between
        // the two calls.
        QCOMPARE(FixtureFiles::readFile(dir.filePath("scores.codebook.txt")),
                 ScoreCodebook::text(sampleTable(), sampleProvenance()));
    }
}

// Qt hands the user's locale to the C library, whose printf the Excel writer
// uses: under a German one it wrote -0,1 where the file format wants -0.1.
void TestScoreWriters::excelNumbersKeepTheirPointInAnyLocale()
{
    // setlocale() returns null and changes nothing when the locale is not installed, so there is
    // nothing to put back if the test is skipped here.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        QSKIP("no locale with a decimal comma (de_DE.UTF-8) is installed here");
    // The locale belongs to the whole process. The guard resets it on each way out from here on,
    // including the skip below and a failed check, both of which return early; without it later
    // tests would run with a decimal comma.
    const auto restore = qScopeGuard([] { std::setlocale(LC_NUMERIC, "C"); });
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty())
        QSKIP("unzip is not installed, so the sheet cannot be read back");
    QTemporaryDir dir;
    const QString path = dir.filePath("scores.xlsx");
    QString error;
    QVERIFY(ScoreFileWriter::write(path, sampleTable(), sampleProvenance(), ScoreFileFormat::Xlsx,
                                   false, &error));
    QProcess reader;
    // With -p, unzip prints the named part of the archive to standard output, so the sheet's XML
    // can be searched without unpacking files.
    reader.start(unzip, {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    QVERIFY(reader.waitForFinished());
    const QByteArray sheet = reader.readAllStandardOutput();
    // The value is the first row's Power_resid. The second check looks for the comma form anywhere
    // in the sheet, and both print the whole sheet when they fail.
    QVERIFY2(sheet.contains("<v>-0.1</v>"), sheet.constData());
    QVERIFY2(!sheet.contains("0,1"), sheet.constData());
}

void TestScoreWriters::failedWriteLeavesNoFile_data()
{
    QTest::addColumn<ScoreFileFormat>("format");
    QTest::newRow("csv") << ScoreFileFormat::Csv;
    QTest::newRow("xlsx") << ScoreFileFormat::Xlsx;
    QTest::newRow("sav") << ScoreFileFormat::Sav;
}

// Two kinds of failure are tried per format: a target in a folder that does not exist, and a
// target whose name is taken by a folder.
void TestScoreWriters::failedWriteLeavesNoFile()
{
    QFETCH(ScoreFileFormat, format);

    QTemporaryDir dir;
    const QString missingFolder = dir.filePath("missing/scores.out");
    QString error;
    QVERIFY(!ScoreFileWriter::write(missingFolder, sampleTable(), sampleProvenance(), format, false,
                                    &error));
    // The message has to start with the path in the system's own notation and a colon. The reason
    // after it is left open, as its wording may differ between systems.
    QVERIFY2(error.startsWith("Cannot write " + QDir::toNativeSeparators(missingFolder) + ": "),
             qPrintable(error));
    // The writer must not create the missing folder to get its way.
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));

    // A folder in the target's place stays a folder.
    QVERIFY(QDir(dir.path()).mkdir("taken"));
    // Cleared so that the check below sees a message from the second write; the text left by the
    // first would satisfy it.
    error.clear();
    QVERIFY(!ScoreFileWriter::write(dir.filePath("taken"), sampleTable(), sampleProvenance(),
                                    format, false, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(dir.filePath("taken")).isDir());
    // Folders are listed as well as files, so for csv this also shows that no codebook was written
    // for scores that failed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"taken"});
}

// The codebook is written with the same care as the scores: when it cannot
// be, the export fails and the old scores stay.
void TestScoreWriters::unwritableCodebookFailsTheExport()
{
    QTemporaryDir dir;
    const QString path = FixtureFiles::writeFile(dir.filePath("scores.csv"), "old content");
    // A folder under the codebook's name makes that one file impossible to write, while scores.csv
    // itself could be replaced.
    QVERIFY(QDir(dir.path()).mkdir("scores.csv.codebook.txt"));
    QString error;
    QVERIFY(!ScoreFileWriter::write(path, sampleTable(), sampleProvenance(), ScoreFileFormat::Csv,
                                    false, &error));
    // The message must name the codebook's path and not the scores file, or the user would look
    // for the trouble in the wrong place.
    QVERIFY2(error.startsWith("Cannot write " +
                              QDir::toNativeSeparators(dir.filePath("scores.csv.codebook.txt"))),
             qPrintable(error));
    // The old bytes must survive, so that the folder does not end up with new scores and no
    // codebook to explain them.
    QCOMPARE(FixtureFiles::readFile(path), QByteArray("old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{"scores.csv", "scores.csv.codebook.txt"}));
}

// The writers need no window, so the tests run on a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestScoreWriters)
#include "tst_scorewriters.moc"
