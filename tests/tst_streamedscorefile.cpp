/*
 * Checks that StreamedScoreFile takes scores row by row and leaves its target alone until finish()
 * succeeds, which also puts a codebook beside the scores. The tests share one sample table and one
 * fixed provenance, so files can be compared byte for byte. Each run works in a temporary folder
 * of its own, and most list what is left there, so a stray working file makes them fail. The
 * failures covered are a file dropped before finish(), a missing folder and a codebook that cannot
 * be written.
 */
#include "core/export/exportprovenance.h"
#include "core/scores/scorecodebook.h"
#include "core/scores/scoretable.h"
#include "core/scores/streamedscorefile.h"
#include "fixturefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

// Makes the enum known to the meta-type system, through which addColumn() and QFETCH look up a
// column's type.
Q_DECLARE_METATYPE(ScoreFileFormat)

class TestStreamedScoreFile : public QObject
{
    Q_OBJECT

private slots:
    void rowsAndCodebook_data();
    void rowsAndCodebook();
    void noRowsLeavesTheHeader();
    void droppedUnfinishedLeavesTheOldFiles();
    void missingFolderFailsAndLeavesNothing();
    void unwritableCodebookLeavesTheOldScores();
};

namespace {

ScoreTable sampleTable()
{
    ScoreTable table;
    table.columns = {{QStringLiteral("file"), QString(), false},
                     {QStringLiteral("subject"), QString(), false},
                     {QStringLiteral("wc"), QString(), true}};
    // The rows hold the edge cases of the format: a comma, quotes and an umlaut in one name, a tab
    // in another, a missing score as an invalid QVariant, and a number that needs an exponent.
    table.rows = {
        {QStringLiteral("a.dat"), QStringLiteral("1"), 120.0},
        {QStringLiteral("m\u00fcller, \"2\".dat"), QStringLiteral("J\u00fcrgen"), QVariant()},
        {QStringLiteral("tab\there"), QStringLiteral("3"), 2.5e-7}};
    table.meanings = {QStringLiteral("the data file's name"), QStringLiteral("the subject's id"),
                      QStringLiteral("words")};
    return table;
}

// The time is fixed and in UTC, so two calls give equal provenance: one goes into the file, the
// other into the expected text.
ExportProvenance sampleProvenance()
{
    ExportProvenance provenance(QStringLiteral("scores per story"),
                                QDateTime(QDate(2026, 12, 31), QTime(23, 30, 5), QTimeZone::utc()));
    provenance.add(QStringLiteral("Subjects"), QStringLiteral("3"));
    return provenance;
}

QStringList entriesOf(const QTemporaryDir &dir)
{
    // Hidden entries are included so that a leftover working file shows up whatever its name. QDir
    // sorts by name, which the comparisons with a fixed list rely on.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

void TestStreamedScoreFile::rowsAndCodebook_data()
{
    QTest::addColumn<ScoreFileFormat>("format");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addColumn<QByteArray>("expected");

    // A field is quoted if it holds the separator or a quote, and inner quotes are doubled. The
    // tab therefore needs no quotes here but does in the TSV row. The missing score leaves nothing
    // after the last separator.
    QTest::newRow("csv") << ScoreFileFormat::Csv << false
                         << QByteArray("file,subject,wc\r\n"
                                       "a.dat,1,120\r\n"
                                       "\"m\xc3\xbcller, \"\"2\"\".dat\",J\xc3\xbcrgen,\r\n"
                                       "tab\there,3,2.5e-07\r\n");
    // The expected text is split after the mark because the f of "file" is a hex digit and would
    // otherwise be read as part of the escape \xbf.
    QTest::newRow("tsv with a byte-order mark")
        << ScoreFileFormat::Tsv << true
        << QByteArray("\xef\xbb\xbf"
                      "file\tsubject\twc\r\n"
                      "a.dat\t1\t120\r\n"
                      "\"m\xc3\xbcller, \"\"2\"\".dat\"\tJ\xc3\xbcrgen\t\r\n"
                      "\"tab\there\"\t3\t2.5e-07\r\n");
}

// The rows leave one by one, the table that finishes the file keeps none.
void TestStreamedScoreFile::rowsAndCodebook()
{
    QFETCH(ScoreFileFormat, format);
    QFETCH(bool, byteOrderMark);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = FixtureFiles::writeFile(dir.filePath("s.csv"), "old scores");
    const ScoreTable rows = sampleTable();
    ScoreTable table = rows;
    table.rows.clear();

    StreamedScoreFile file(path, format, byteOrderMark);
    for (const QVariantList &row : rows.rows)
        file.addRow(table, row);
    // All rows have been added by now, yet the target still has its old content; replacing it is
    // left to finish().
    QCOMPARE(FixtureFiles::readFile(path), QByteArray("old scores"));
    QString error;
    QVERIFY2(file.finish(table, sampleProvenance(), &error), qPrintable(error));

    QCOMPARE(FixtureFiles::readFile(path), expected);
    QCOMPARE(FixtureFiles::readFile(ScoreCodebook::filePathBeside(path)),
             ScoreCodebook::text(table, sampleProvenance()));
    QCOMPARE(entriesOf(dir), (QStringList{"s.csv", "s.csv.codebook.txt"}));
}

void TestStreamedScoreFile::noRowsLeavesTheHeader()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.csv");
    // The table handed to finish() has three rows, but none went through addRow(), so none may
    // appear in the file: finish() takes only the columns from it for the scores.
    StreamedScoreFile file(path, ScoreFileFormat::Csv, false);
    QString error;
    QVERIFY2(file.finish(sampleTable(), sampleProvenance(), &error), qPrintable(error));
    QCOMPARE(FixtureFiles::readFile(path), QByteArray("file,subject,wc\r\n"));
}

// As when a run stops at a slow pattern: what was written goes.
void TestStreamedScoreFile::droppedUnfinishedLeavesTheOldFiles()
{
    QTemporaryDir dir;
    const QString path = FixtureFiles::writeFile(dir.filePath("s.csv"), "old scores");
    FixtureFiles::writeFile(ScoreCodebook::filePathBeside(path), "old codebook");
    {
        // The inner scope destroys the file object before the checks, without a call of finish().
        // One row has been added by then, so there is something to discard.
        StreamedScoreFile file(path, ScoreFileFormat::Csv, false);
        const ScoreTable table = sampleTable();
        file.addRow(table, table.rows.first());
    }
    QCOMPARE(FixtureFiles::readFile(path), QByteArray("old scores"));
    QCOMPARE(FixtureFiles::readFile(ScoreCodebook::filePathBeside(path)),
             QByteArray("old codebook"));
    QCOMPARE(entriesOf(dir), (QStringList{"s.csv", "s.csv.codebook.txt"}));
}

void TestStreamedScoreFile::missingFolderFailsAndLeavesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/s.csv");
    StreamedScoreFile file(path, ScoreFileFormat::Csv, false);
    const ScoreTable table = sampleTable();
    // Neither the constructor nor addRow() reports the missing folder; the error comes out of
    // finish(). Only the start of the message is compared, as the reason after the colon depends
    // on the system.
    file.addRow(table, table.rows.first());
    QString error;
    QVERIFY(!file.finish(table, sampleProvenance(), &error));
    QVERIFY2(error.startsWith("Cannot write " + QDir::toNativeSeparators(path) + ": "),
             qPrintable(error));
    // An empty listing also shows that the missing folder was not created.
    QVERIFY(entriesOf(dir).isEmpty());
}

// The codebook is written before the scores replace their target.
void TestStreamedScoreFile::unwritableCodebookLeavesTheOldScores()
{
    QTemporaryDir dir;
    const QString path = FixtureFiles::writeFile(dir.filePath("s.csv"), "old scores");
    // A folder under the codebook's name keeps a file from being written there, while s.csv itself
    // stays writable. The failure is thus the codebook's alone, and the message must name its
    // path.
    QVERIFY(QDir(dir.path()).mkdir("s.csv.codebook.txt"));
    StreamedScoreFile file(path, ScoreFileFormat::Csv, false);
    const ScoreTable table = sampleTable();
    file.addRow(table, table.rows.first());
    QString error;
    QVERIFY(!file.finish(table, sampleProvenance(), &error));
    QVERIFY2(error.startsWith("Cannot write " +
                              QDir::toNativeSeparators(dir.filePath("s.csv.codebook.txt"))),
             qPrintable(error));
    QCOMPARE(FixtureFiles::readFile(path), QByteArray("old scores"));
    QCOMPARE(entriesOf(dir), (QStringList{"s.csv", "s.csv.codebook.txt"}));
}

QTEST_GUILESS_MAIN(TestStreamedScoreFile)
#include "tst_streamedscorefile.moc"
