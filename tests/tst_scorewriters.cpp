/*
 * Checks how one small scores table comes out as delimited text and as files on disk, and how SPSS
 * variable names, labels and file formats are derived from plain strings. The tests that need a
 * table take it from sampleTable(), so the expected bytes must change along with its rows. Qt Test
 * calls a _data() function first and then its partner once for each row it added. The text, name
 * and format checks compare return values, while the file tests write into a temporary directory
 * of their own.
 */
#include "core/scores/delimitedscorewriter.h"
#include "core/scores/savscorewriter.h"
#include "core/scores/scorefileformat.h"
#include "core/scores/scorefilewriter.h"
#include "core/scores/scoretable.h"
#include "core/scores/spssvariablenames.h"
#include "fixturefiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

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
    void variableLabels();
    void formatsFromNames();
    void writesEveryFormat_data();
    void writesEveryFormat();
    void failedWriteLeavesNoFile_data();
    void failedWriteLeavesNoFile();
};

namespace {

// The last field of a column is true where its cells are numbers. The rows carry the awkward
// cases: a comma, quotes and non-ASCII letters, a tab inside a name, two missing values, and
// numbers that are written with an exponent.
ScoreTable sampleTable()
{
    ScoreTable table;
    table.columns = {{QStringLiteral("file"), QString(), false},
                     {QStringLiteral("subject"), QString(), false},
                     {QStringLiteral("wc"), QString(), true},
                     {QStringLiteral("Power_resid"), QStringLiteral("Power"), true}};
    table.rows = {
        {QStringLiteral("a.dat"), QStringLiteral("1"), 120.0, -0.1},
        {QStringLiteral("müller, \"2\".dat"), QStringLiteral("Jürgen"), QVariant(), QVariant()},
        {QStringLiteral("tab\there"), QStringLiteral("3"), 1e20, 2.5e-7}};
    return table;
}

} // namespace

void TestScoreWriters::delimitedText_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addColumn<QByteArray>("expected");

    // A missing value leaves nothing between its separators, hence the two commas after Jürgen.
    // 120.0 is written as 120 and 1e20 as 1e+20. The tab needs no quotes here because only the
    // comma separates.
    QTest::newRow("csv") << QChar(u',') << false
                         << QByteArray("file,subject,wc,Power_resid\r\n"
                                       "a.dat,1,120,-0.1\r\n"
                                       "\"m\xc3\xbcller, \"\"2\"\".dat\",J\xc3\xbcrgen,,\r\n"
                                       "tab\there,3,1e+20,2.5e-07\r\n");
    // The literal is split after the mark because f is a hexadecimal digit: joined to "file", the
    // last escape would read on into the name.
    QTest::newRow("csv with a byte-order mark")
        << QChar(u',') << true
        << QByteArray("\xef\xbb\xbf"
                      "file,subject,wc,Power_resid\r\n"
                      "a.dat,1,120,-0.1\r\n"
                      "\"m\xc3\xbcller, \"\"2\"\".dat\",J\xc3\xbcrgen,,\r\n"
                      "tab\there,3,1e+20,2.5e-07\r\n");
    // With the tab as separator, the third file name now has to be quoted. The second stays
    // quoted, with its inner quotes doubled.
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
    QCOMPARE(DelimitedScoreWriter::text(sampleTable(), separator, byteOrderMark), expected);
}

void TestScoreWriters::spssNames_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("fine names stay") << QStringList{"file", "subject", "Power_sum"}
                                     << QStringList{"file", "subject", "Power_sum"};
    // A name that does not start with a letter gets a v in front, a reserved word in either case
    // gets an underscore behind, and the hyphen turns into an underscore.
    QTest::newRow("a letter first, reserved words changed")
        << QStringList{"1a", "_x", "to", "WITH", "ach-1"}
        << QStringList{"v1a", "v_x", "to_", "WITH_", "ach_1"};
    // Names are compared without regard to case, and against the names already given out. WC
    // clashes with wc and becomes WC_2, so the later wc_2 is taken too and becomes wc_2_2. The
    // clash of a.b and a-b arises only after both have turned into a_b.
    QTest::newRow("unique in upper and lower case")
        << QStringList{"wc", "WC", "wc_2", "a.b", "a-b"}
        << QStringList{"wc", "WC_2", "wc_2_2", "a_b", "a_b_2"};
    const QString long70 = QString(70, QLatin1Char('x'));
    // The suffix counts towards the limit: the second name is cut to 62 letters so that "_2"
    // brings it to 64 again.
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

void TestScoreWriters::variableLabels()
{
    // Without a group the label is just the name. With one, the group is added in its own
    // spelling, which keeps the slash that the name lacks.
    QCOMPARE(SavScoreWriter::variableLabel("wc", QString()), QStringLiteral("wc"));
    QCOMPARE(SavScoreWriter::variableLabel("Macht_Power_sum", "Macht/Power"),
             QStringLiteral("Macht_Power_sum (group Macht/Power)"));
}

void TestScoreWriters::formatsFromNames()
{
    QCOMPARE(ScoreFileFormats::fromName("sav"), ScoreFileFormat::Sav);
    QCOMPARE(ScoreFileFormats::fromName("xls"), std::nullopt);
    // The ending is matched in any case, and a file name without an ending gives no format instead
    // of a default.
    QCOMPARE(ScoreFileFormats::fromFileName("/x/Scores.XLSX"), ScoreFileFormat::Xlsx);
    QCOMPARE(ScoreFileFormats::fromFileName("scores.tsv"), ScoreFileFormat::Tsv);
    QCOMPARE(ScoreFileFormats::fromFileName("scores"), std::nullopt);
}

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
    // The target exists beforehand, so the write has to replace it: old text at the start would
    // fail the check of the first bytes. The name has no ending, so the format can come only from
    // the argument.
    const QString path = FixtureFiles::writeFile(dir.filePath("scores"), "old content");
    QString error;
    QVERIFY(ScoreFileWriter::write(path, sampleTable(), format, false, &error));
    QVERIFY(error.isEmpty());
    QVERIFY(FixtureFiles::readFile(path).startsWith(magic));
    // Nothing beside the target: temporary files are gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"scores"});
}

void TestScoreWriters::failedWriteLeavesNoFile_data()
{
    QTest::addColumn<ScoreFileFormat>("format");
    QTest::newRow("csv") << ScoreFileFormat::Csv;
    QTest::newRow("xlsx") << ScoreFileFormat::Xlsx;
    QTest::newRow("sav") << ScoreFileFormat::Sav;
}

void TestScoreWriters::failedWriteLeavesNoFile()
{
    QFETCH(ScoreFileFormat, format);

    QTemporaryDir dir;
    const QString missingFolder = dir.filePath("missing/scores.out");
    QString error;
    QVERIFY(!ScoreFileWriter::write(missingFolder, sampleTable(), format, false, &error));
    // Only the start of the message is fixed; the reason after the colon is left open.
    QVERIFY2(error.startsWith("Cannot write " + QDir::toNativeSeparators(missingFolder) + ": "),
             qPrintable(error));
    // A missing parent folder makes the write fail; it is not created on the way.
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));

    // A folder in the target's place stays a folder.
    QVERIFY(QDir(dir.path()).mkdir("taken"));
    // Cleared so that the message of the first failure cannot satisfy the check below.
    error.clear();
    QVERIFY(!ScoreFileWriter::write(dir.filePath("taken"), sampleTable(), format, false, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(dir.filePath("taken")).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"taken"});
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included because the
// Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestScoreWriters)
#include "tst_scorewriters.moc"
