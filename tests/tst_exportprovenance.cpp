/*
 * Checks the provenance text that goes with an export, from the time, files and settings handed to
 * an ExportProvenance. Each test builds one, adds entries to it and compares what lines(), title()
 * or entries() give back. The constructor alone accounts for the first three entries (program,
 * export, time), so the tests of added entries skip them with mid(3). The settings test writes its
 * values through appSettings() first and takes the snapshots afterwards, because a snapshot taken
 * earlier would lack them.
 */
#include "core/coding/settingssnapshot.h"
#include "core/export/exportprovenance.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "fixturefiles.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

// What every export says about how it was made, gathered from the time, the
// files and the settings.
class TestExportProvenance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void timeIsWrittenInUtc_data();
    void timeIsWrittenInUtc();
    void dataFilesWithSizeAndHash();
    void settingsThatChangeAFigure();

private:
    // Declared before m_settings, so it is destroyed after it: the settings file lies in this
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
};

void TestExportProvenance::init()
{
    // Qt Test runs init() before each test function and each data row, so no settings or files
    // carry over from one to the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<AppSettings>(m_dir->filePath("settings.ini"));
}

void TestExportProvenance::cleanup()
{
    // The settings go before the folder, which deletes their file along with itself.
    m_settings.reset();
    m_dir.reset();
}

// The same moment given in three zones; none depends on the machine's zone.
void TestExportProvenance::timeIsWrittenInUtc_data()
{
    QTest::addColumn<QDateTime>("madeAt");

    QTest::newRow("UTC") << QDateTime(QDate(2027, 1, 4), QTime(10, 14, 28), Qt::UTC);
    // 12:14:28 less 7200 seconds is 10:14:28 UTC.
    QTest::newRow("UTC+2") << QDateTime(QDate(2027, 1, 4), QTime(12, 14, 28), QTimeZone(7200));
    // 23:14:28 plus 11 hours passes midnight, so the date has to change along with the hour:
    // 10:14:28 on 4 January.
    QTest::newRow("UTC-11 the day before")
        << QDateTime(QDate(2027, 1, 3), QTime(23, 14, 28), QTimeZone(-11 * 3600));
}

void TestExportProvenance::timeIsWrittenInUtc()
{
    QFETCH(QDateTime, madeAt);
    const ExportProvenance provenance(QStringLiteral("scores per story"), madeAt);
    QCOMPARE(provenance.lines(),
             (QStringList{"Program: Quillmar " QUILLMAR_VERSION, "Export: scores per story",
                          "Made (UTC): 2027-01-04T10:14:28Z"}));
    // The title gives the time to the minute, without the seconds that lines() shows.
    QCOMPARE(provenance.title(), QStringLiteral("Quillmar " QUILLMAR_VERSION
                                                ", scores per story, 2027-01-04 10:14 UTC"));
}

void TestExportProvenance::dataFilesWithSizeAndHash()
{
    ExportProvenance provenance(QStringLiteral("agreement report"), QDateTime());
    const QString abc = FixtureFiles::writeFile(m_dir->filePath("abc.dat"), "abc");
    // gone.dat is not created, so this one call covers both a readable and a missing file.
    provenance.addDataFiles({abc, m_dir->filePath("gone.dat")}, QStringLiteral("A"));
    provenance.addDataFiles({FixtureFiles::writeFile(m_dir->filePath("empty.dat"), "")});
    // The test makes no copy.dat: name and bytes are handed over directly, and the same three
    // bytes must give the same hash as abc.dat.
    provenance.addWrittenFile(QStringLiteral("copy.dat"), "abc");

    // The SHA-256 of "abc" and of nothing, as FIPS 180-2 gives them.
    const QList<ExportProvenance::Entry> entries = provenance.entries().mid(3);
    // Two entries from the first call, one from the second and one written file, in the order
    // added. A failed QCOMPARE returns here, so at() below stays within the list.
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries.at(0).name, QStringLiteral("Data file of scorer A"));
    QCOMPARE(entries.at(0).value,
             QStringLiteral("abc.dat, 3 bytes, SHA-256 "
                            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // The reason after the colon is left open, and the whole value is printed if the check fails.
    QVERIFY2(entries.at(1).value.startsWith("gone.dat, not readable: "),
             qPrintable(entries.at(1).value));
    QCOMPARE(entries.at(2).name, QStringLiteral("Data file"));
    QCOMPARE(entries.at(2).value,
             QStringLiteral("empty.dat, 0 bytes, SHA-256 "
                            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    QCOMPARE(entries.at(3).name, QStringLiteral("Written file"));
    QCOMPARE(entries.at(3).value,
             QStringLiteral("copy.dat, 3 bytes, SHA-256 "
                            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

void TestExportProvenance::settingsThatChangeAFigure()
{
    QSettings *settings = appSettings();
    settings->setValue(SettingsKeys::codeSyntax, QStringLiteral("<[code]>"));
    // Two blanks stand between the codes; the line expected below has one.
    settings->setValue(SettingsKeys::legalCodes(0), QStringLiteral("ach1  ach2"));
    settings->setValue(SettingsKeys::groupName(0), QStringLiteral("Achievement"));
    // The index counts from 0, so this is group 3. It has no name set and shows "Group 3" in its
    // place, while group 2, without codes, gets no line at all.
    settings->setValue(SettingsKeys::legalCodes(2), QStringLiteral("pow1"));
    settings->setValue(SettingsKeys::rowFilterField, QStringLiteral("blocknum"));
    settings->setValue(SettingsKeys::rowFilterRegExp, QStringLiteral("[12]"));
    settings->setValue(SettingsKeys::sentenceRule, QStringLiteral("secondSentence"));
    settings->setValue(SettingsKeys::wordCountMethod, QStringLiteral("letterRuns"));
    settings->setValue(SettingsKeys::abbreviations, QStringLiteral("Dipl. Ing."));

    ExportProvenance provenance(QStringLiteral("scores per subject"), QDateTime());
    provenance.addCodingSettings(SettingsSnapshot::fromSettings());
    provenance.addScoringSettings(SettingsSnapshot::fromSettings().scoringConventions());
    QCOMPARE(provenance.lines().mid(3),
             (QStringList{"Code syntax: <[code]>", "Group 1: Achievement: ach1 ach2",
                          "Group 3: Group 3: pow1",
                          "Row filter: stories are the rows whose blocknum matches [12]",
                          "Sentence rule: secondSentence",
                          "Sentence ends: not after the program's abbreviations and these added: "
                          "Dipl. Ing.",
                          "Word count: letterRuns: runs of letters, numbers not counted, an "
                          "apostrophe splits, an ideograph one word each; codes are not counted"}));
}

QTEST_GUILESS_MAIN(TestExportProvenance)
#include "tst_exportprovenance.moc"
