/*
 * Checks the tab-separated count table, which has a heading line and then one line per subject,
 * against tables written out by hand. Words, codes and the code syntax are put into the settings,
 * a snapshot of these goes into the count, and the result is compared both as a list of lines and
 * as a file streamed to disk. The remaining tests cover writing itself: the encoding, replacing an
 * older file and reporting failure. Settings and folder are new for every test and every data row,
 * so nothing set for one table reaches another.
 */
#include "core/coding/matchrun.h"
#include "core/coding/settingssnapshot.h"
#include "core/data/subjectfile.h"
#include "core/export/counttable.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "fixturefiles.h"
#include "support/storyfixtures.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// One story row per entry: file name, subject, trialcode, blocknum, response.
using Stories = QList<QStringList>;

class TestCountTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tableLines_data();
    void tableLines();
    void writesLinesAsUtf8();
    void replacesAnExistingFile();
    void reportsAFileThatCannotBeWritten();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Tests write through appSettings() and never use this pointer, which just keeps the object
    // alive.
    std::unique_ptr<AppSettings> m_settings;
};

namespace {

using StoryFixtures::records;

// An empty field leaves two tabs next to each other, which is how a missing block number appears
// in an expected line.
QString tabbed(const QStringList &fields)
{
    return fields.join(QLatin1Char('\t'));
}

} // namespace

void TestCountTable::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<AppSettings>(m_dir->filePath(QStringLiteral("settings.ini")));
    StoryFixtures::useDefaultRowFilter();
}

// The settings go first because their file lies in the folder.
void TestCountTable::cleanup()
{
    m_settings.reset();
    m_dir.reset();
}

// Columns come in three groups: the block numbers of all trialcodes, then for each trialcode its
// word count and the chosen words, then for each trialcode the codes.
void TestCountTable::tableLines_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("codeSyntax");
    QTest::addColumn<Stories>("stories");
    QTest::addColumn<QStringList>("expected");

    // Codes are not counted as words: "ach went ach" gives a word count of 1 and 2 for the code,
    // while "ach" alone gives 0 and 1.
    QTest::newRow("two subjects, one code")
        << QString() << QStringLiteral("ach") << QStringLiteral("[code]")
        << Stories{{"a.dat", "1", "story1", "1", "ach went ach"},
                   {"a.dat", "1", "story2", "2", "x"},
                   {"b.dat", "2", "story1", "1", ""},
                   {"b.dat", "2", "story2", "2", "ach"}}
        << QStringList{tabbed({"filename", "subject", "story1_blocknum", "story2_blocknum",
                               "story1_wc", "story2_wc", "story1_ach", "story2_ach"}),
                       tabbed({"a.dat", "1", "1", "2", "1", "1", "2", "0"}),
                       tabbed({"b.dat", "2", "1", "2", "0", "0", "0", "1"})};
    // Only the end of the word is tied to a boundary, so "he" is found in "the" and "she" but not
    // in "hero". Case matters too: "He" gives 0.
    QTest::newRow("a word counts where it ends at a word boundary")
        << QStringLiteral("he") << QString() << QStringLiteral("=[code]")
        << Stories{{"a.dat", "1", "story1", "1", "the"},
                   {"a.dat", "1", "story2", "1", "she"},
                   {"a.dat", "1", "story3", "1", "he"},
                   {"a.dat", "1", "story4", "1", "He"},
                   {"a.dat", "1", "story5", "1", "hero"}}
        << QStringList{
               tabbed({"filename", "subject", "story1_blocknum", "story2_blocknum",
                       "story3_blocknum", "story4_blocknum", "story5_blocknum", "story1_wc",
                       "story1_wc_he", "story2_wc", "story2_wc_he", "story3_wc", "story3_wc_he",
                       "story4_wc", "story4_wc_he", "story5_wc", "story5_wc_he"}),
               tabbed({"a.dat", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1",
                       "0", "1", "0"})};
    // The words are split at blanks, and the double blank yields no empty word. "a+" acts as a
    // pattern: in "aaa" a match can start at each of the three letters and run to the end, hence
    // 3.
    QTest::newRow("overlapping matches count separately")
        << QStringLiteral("a+  x") << QStringLiteral("=A1") << QStringLiteral("[code]")
        << Stories{{"a.dat", "1", "story1", "7", "aaa"}}
        << QStringList{tabbed({"filename", "subject", "story1_blocknum", "story1_wc",
                               "story1_wc_a+", "story1_wc_x", "story1_=A1"}),
                       tabbed({"a.dat", "1", "7", "1", "3", "0", "0"})};
    // "=A12" is not taken for A1 and counts as a word instead, so story1 has 2 words. "=A2=A1"
    // yields both codes without a blank between them. A trialcode the subject lacks gets an empty
    // block number but zero counts, and "intro" adds no column, though subject 3 keeps its line.
    QTest::newRow("missing trialcode and subject without stories")
        << QStringLiteral("x") << QStringLiteral("A1 A2") << QStringLiteral("=[code]")
        << Stories{{"a.dat", "1", "story1", "3", "x =A1 =A12"},
                   {"a.dat", "1", "story2", "4", "y =A2=A1"},
                   {"a.dat", "2", "story2", "5", "x x"},
                   {"a.dat", "3", "intro", "1", "x"}}
        << QStringList{tabbed({"filename", "subject", "story1_blocknum", "story2_blocknum",
                               "story1_wc", "story1_wc_x", "story2_wc", "story2_wc_x", "story1_A1",
                               "story1_A2", "story2_A1", "story2_A2"}),
                       tabbed({"a.dat", "1", "3", "4", "2", "1", "1", "0", "1", "0", "1", "1"}),
                       tabbed({"a.dat", "2", "", "5", "0", "0", "2", "2", "0", "0", "0", "0"}),
                       tabbed({"a.dat", "3", "", "", "0", "0", "0", "0", "0", "0", "0", "0"})};
    // For the repeated story2 the first one wins, with block 1 and one word, not the later one
    // with three. Subjects also keep their given order, so b.dat comes before a.dat.
    QTest::newRow("first story of a trialcode, trialcodes in order of appearance")
        << QString() << QString() << QStringLiteral("=[code]")
        << Stories{{"b.dat", "9", "story2", "1", "one"},
                   {"b.dat", "9", "story1", "2", "one two"},
                   {"b.dat", "9", "story2", "3", "one two three"},
                   {"a.dat", "10", "story3", "4", "one"}}
        << QStringList{tabbed({"filename", "subject", "story2_blocknum", "story1_blocknum",
                               "story3_blocknum", "story2_wc", "story1_wc", "story3_wc"}),
                       tabbed({"b.dat", "9", "1", "2", "", "1", "2", "0"}),
                       tabbed({"a.dat", "10", "", "", "4", "0", "0", "1"})};
    // Word and code columns hang on trialcodes, so without stories only the two fixed headings
    // remain.
    QTest::newRow("no subjects") << QStringLiteral("x") << QStringLiteral("A1")
                                 << QStringLiteral("=[code]") << Stories{}
                                 << QStringList{tabbed({"filename", "subject"})};
}

void TestCountTable::tableLines()
{
    QFETCH(QString, words);
    QFETCH(QString, codes);
    QFETCH(QString, codeSyntax);
    QFETCH(Stories, stories);
    QFETCH(QStringList, expected);

    // The settings must be stored before fromSettings() is called, since the count sees only that
    // snapshot.
    appSettings()->setValue(SettingsKeys::words, words);
    appSettings()->setValue(SettingsKeys::legalCodes(0), codes);
    appSettings()->setValue(SettingsKeys::codeSyntax, codeSyntax);
    const QList<SubjectFile> subjects = records(stories);
    // Holds pointers into the list above, which therefore has to stay alive and unchanged until
    // both tables are made.
    QList<const SubjectFile *> chosen;
    for (const SubjectFile &subject : subjects)
        chosen << &subject;

    MatchRun run;
    QCOMPARE(CountTable::countTableLines(chosen, run, SettingsSnapshot::fromSettings()), expected);

    // Written line by line as they are made, the file holds the same lines.
    const QString path = m_dir->filePath(QStringLiteral("streamed.tsv"));
    // A run of its own, so the second table cannot lean on anything the first one left behind.
    MatchRun streamed;
    QVERIFY(CountTable::writeCountTable(path, chosen, streamed, SettingsSnapshot::fromSettings()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Lines are separated, not ended, by a line break, so the file has none after its last line.
    QCOMPARE(QString::fromUtf8(file.readAll()), expected.join(QLatin1Char('\n')));
}

// The "ü" must arrive as the two bytes c3 bc, whatever the encoding of the system.
void TestCountTable::writesLinesAsUtf8()
{
    const QString path = m_dir->filePath(QStringLiteral("table.dat"));
    const QStringList lines = {QStringLiteral("filename\tsubject"), QStringLiteral("grün.dat\t1")};

    QVERIFY(CountTable::writeCountTable(path, lines));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(file.readAll(), QByteArray("filename\tsubject\ngr\xc3\xbcn.dat\t1"));
}

// The old text is longer than the new one, so any part of it left standing would show at the end.
void TestCountTable::replacesAnExistingFile()
{
    const QString path = m_dir->filePath(QStringLiteral("table.txt"));
    FixtureFiles::writeFile(path, "a much longer table that was here before\n");

    QVERIFY(CountTable::writeCountTable(path, {QStringLiteral("filename\tsubject")}));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(file.readAll(), QByteArray("filename\tsubject"));
}

// Covers a folder that does not exist, which is not created on the way, and a path that is itself
// a folder. Both ways of writing report failure by returning false.
void TestCountTable::reportsAFileThatCannotBeWritten()
{
    QVERIFY(!CountTable::writeCountTable(m_dir->filePath(QStringLiteral("missing/table.dat")),
                                         {QStringLiteral("filename\tsubject")}));
    QVERIFY(!CountTable::writeCountTable(m_dir->path(), {QStringLiteral("filename\tsubject")}));
    MatchRun run;
    QVERIFY(!CountTable::writeCountTable(m_dir->filePath(QStringLiteral("missing/table.dat")), {},
                                         run, SettingsSnapshot::fromSettings()));
    // A write that fails does not mark the run as stopped, so a caller can tell the two apart.
    QVERIFY(!run.isStopped());
}

// Needs no window system, as nothing here uses widgets.
QTEST_GUILESS_MAIN(TestCountTable)
#include "tst_counttable.moc"
