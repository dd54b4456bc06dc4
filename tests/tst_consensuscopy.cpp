/*
 * Tests how a consensus copy of two scorers' data files is made: the disputed stories are listed,
 * a response is picked for each, and the result is written to a folder. Before each test init()
 * lays out scorer A's and B's files in a fresh temporary folder and sets the code syntax and legal
 * codes. A test then calls compare(), builds a ConsensusCopy from the report, changes choices with
 * take() or edit(), and calls write(). Results are compared byte for byte with files built by
 * dataFile() and studyWith(), and sidesUnchanged() checks that the sources were left alone.
 */
#include "core/agreement/consensuscopy.h"
#include "core/agreement/scoreragreement.h"
#include "core/agreement/scoringset.h"
#include "core/coding/matchrun.h"
#include "core/coding/settingssnapshot.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "datafiletesting.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Choice = ConsensusCopy::Choice;

namespace {

using DataFileTesting::line;
using DataFileTesting::readFile;
using DataFileTesting::writeFile;

// CR LF line ends, no line end after the last row and a note column, so that
// the copy shows it keeps every byte it does not mean to change.
QByteArray dataFile(const QList<QByteArray> &lines)
{
    // The note repeats the third tab field of its row, so line() must give at least three fields
    // or at(2) is out of range.
    QList<QByteArray> all{DataFileTesting::header + "\tnote"};
    for (const QByteArray &dataLine : lines)
        all << dataLine + "\tnote of " + dataLine.split('\t').at(2);
    return all.join("\r\n");
}

// Legal codes ach1 ach2 (group 1), aff1 (group 2). The scorers differ in:
//   subject 1 story1     ach1 2 / 1
//   subject 2 story1     ach2 0 / 1, ach1 1 / 0   (one story, two codes)
//   subject 3 story1 #2  aff1 0 / 1
// and agree on subject 1 story2 and subject 3's first story1.
const QByteArray responseA1 = "=ach1 won =ach1";
// The responses are initialised in order of definition, so they must stay above the files built
// from them.
const QByteArray responseB1 = "=ach1 won";
const QByteArray responseA2 = "=ach1 plain";
const QByteArray responseB2 = "=ach2 plain";
const QByteArray responseA3 = "ran";
const QByteArray responseB3 = "ran =aff1";

// Subject 3 has story1 twice. The two rows share subject and story name, so their order alone
// tells them apart, and only the second is disputed.
const QByteArray studyByA = dataFile({
    line("1", "story1", responseA1),
    line("1", "story2", "=aff1 met"),
    line("2", "story1", responseA2),
    line("3", "story1", "same"),
    line("3", "story1", responseA3),
});
const QByteArray studyByB = dataFile({
    line("1", "story1", responseB1),
    line("1", "story2", "=aff1 met"),
    line("2", "story1", responseB2),
    line("3", "story1", "same"),
    line("3", "story1", responseB3),
});
// Only B has it: it is no compared file and gets no copy.
const QByteArray extraByB = dataFile({line("9", "story1", "=ach1")});

// A's file with the responses of the three disputed stories replaced.
QByteArray studyWith(const QByteArray &first, const QByteArray &second, const QByteArray &third)
{
    // With responseA1, responseA2 and responseA3 this gives studyByA, and with the three B
    // responses studyByB, since the other two rows are the same on both sides.
    return dataFile({
        line("1", "story1", first),
        line("1", "story2", "=aff1 met"),
        line("2", "story1", second),
        line("3", "story1", "same"),
        line("3", "story1", third),
    });
}

} // namespace

class TestConsensusCopy : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and around each data row, so no
    // test sees another's files.
    void init();
    void cleanup();

    void listsEachDisputedStoryOnce();
    void writesTheChosenResponses();
    void startsFromScorerB();
    void refusesAFolderOfEitherSide_data();
    void refusesAFolderOfEitherSide();
    void refusesADataFileOfTheDescriptionsName();
    void writesNothingWhenACopyCannotBeMade();
    void refusesAFileThatChangedSinceTheComparison();

private:
    // Usable only between init() and cleanup(), as m_dir is null outside them.
    QString path(const QString &relativePath) const { return m_dir->filePath(relativePath); }
    AgreementReport compare() const;
    bool sidesUnchanged() const;

    std::unique_ptr<DataFileTesting::DefaultFilterSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestConsensusCopy::init()
{
    // The settings must be in place before compare() is called, because it takes its snapshot from
    // them.
    m_settings = std::make_unique<DataFileTesting::DefaultFilterSettings>();
    appSettings()->setValue(SettingsKeys::codeSyntax, QStringLiteral("=[code]"));
    // Groups count from 0 here: ach1 and ach2 are group 0 and aff1 is group 1, which is what
    // differingGroups reports.
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("ach1 ach2"));
    appSettings()->setValue(SettingsKeys::legalCodes(1), QStringLiteral("aff1"));
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure here makes Qt Test skip the test function, so nothing runs without a folder.
    QVERIFY(m_dir->isValid());
    writeFile(path(QStringLiteral("a/study.dat")), studyByA);
    writeFile(path(QStringLiteral("b/study.dat")), studyByB);
    writeFile(path(QStringLiteral("b/extra.dat")), extraByB);
}

void TestConsensusCopy::cleanup()
{
    m_dir.reset();
    m_settings.reset();
}

// Reads both folders and the settings at the time of the call, so a test that adds a compared file
// must write it first. The tests hand the report over as a temporary, so a ConsensusCopy must not
// keep a reference to it.
AgreementReport TestConsensusCopy::compare() const
{
    MatchRun run;
    return ScorerAgreement::compare(ScoringSet::load({path(QStringLiteral("a"))}),
                                    ScoringSet::load({path(QStringLiteral("b"))}), run,
                                    SettingsSnapshot::fromSettings());
}

// Covers the three files written by init(). A test that adds or replaces a source file has to
// check that one itself.
bool TestConsensusCopy::sidesUnchanged() const
{
    return readFile(path(QStringLiteral("a/study.dat"))) == studyByA &&
           readFile(path(QStringLiteral("b/study.dat"))) == studyByB &&
           readFile(path(QStringLiteral("b/extra.dat"))) == extraByB;
}

void TestConsensusCopy::listsEachDisputedStoryOnce()
{
    const ConsensusCopy copy(compare(), Choice::A);

    // Four code counts differ, but ach1 and ach2 of subject 2 fall in one story, which leaves
    // three entries.
    QCOMPARE(copy.stories().size(), 3);
    const ConsensusCopy::Story &second = copy.stories().at(1);
    QCOMPARE(second.place.subjectId, QStringLiteral("2"));
    QCOMPARE(second.differingCodes, QStringList({"ach1", "ach2"}));
    // One group for each entry of differingCodes, in the same order, so a group shows up twice
    // when two of its codes differ.
    QCOMPARE(second.differingGroups, QList<int>({0, 0}));
    QCOMPARE(second.responseA, QString::fromUtf8(responseA2));
    QCOMPARE(second.responseB, QString::fromUtf8(responseB2));
    QCOMPARE(second.chosenResponse(), QString::fromUtf8(responseA2));
    const ConsensusCopy::Story &third = copy.stories().at(2);
    // Both numbers count from 0. The story is the fifth row of the file, yet its index is 1, as it
    // is counted within subject 3.
    QCOMPARE(third.place.occurrence, 1);
    QCOMPARE(third.storyIndexA, 1);
    QCOMPARE(third.differingCodes, QStringList({"aff1"}));
}

void TestConsensusCopy::writesTheChosenResponses()
{
    ConsensusCopy copy(compare(), Choice::A);
    // Leaves one story of each kind: the first from B, the second edited, and the third back at A
    // because the last take() wins. The three counts of 1 checked below come from this.
    copy.take(0, Choice::B);
    copy.edit(1, QStringLiteral("=ach1 =ach2 plain, agreed"));
    copy.take(2, Choice::B);
    copy.take(2, Choice::A);
    QCOMPARE(copy.stories().at(1).chosenResponse(), QStringLiteral("=ach1 =ach2 plain, agreed"));

    // Neither level of this path exists yet, so write() has to create both.
    const QString folder = path(QStringLiteral("consensus/new"));
    QString error;
    QVERIFY2(copy.write(folder, error), qPrintable(error));

    // The exact list also shows that B's extra.dat was not copied and that no hidden or temporary
    // file stays behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"consensus-about.txt", "study.dat"}));
    QCOMPARE(readFile(folder + QStringLiteral("/study.dat")),
             studyWith(responseB1, "=ach1 =ach2 plain, agreed", responseA3));
    QVERIFY(sidesUnchanged());

    // Beside the copy, how it was made: both sides' files, the choices, and
    // the copy's own size and hash.
    const QByteArray written = readFile(folder + QStringLiteral("/study.dat"));
    // Split into lines, so that contains() compares whole lines: a count of 10 would not pass for
    // a count of 1.
    const QStringList about =
        QString::fromUtf8(readFile(folder + QStringLiteral("/consensus-about.txt")))
            .split(QStringLiteral("\r\n"));
    const auto facts = [](const QByteArray &bytes) {
        return QStringLiteral("study.dat, %1 bytes, SHA-256 %2")
            .arg(bytes.size())
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    };
    QVERIFY2(about.contains("Export: consensus copy, starting from scorer A's files"),
             qPrintable(about.join('\n')));
    QVERIFY(about.contains("Data file of scorer A: " + facts(readFile(path("a/study.dat")))));
    QVERIFY(about.contains("Data file of scorer B: " + facts(readFile(path("b/study.dat")))));
    QVERIFY(about.contains("Stories with scorer A's response: 1"));
    QVERIFY(about.contains("Stories with scorer B's response: 1"));
    QVERIFY(about.contains("Stories with an edited response: 1"));
    QVERIFY(about.contains("Written file: " + facts(written)));

    // A second copy replaces the first as a whole.
    copy.take(1, Choice::B);
    // The folder now holds the first copy's files, and write() must still accept it. The earlier
    // edit must be gone from the second story.
    QVERIFY2(copy.write(folder, error), qPrintable(error));
    QCOMPARE(readFile(folder + QStringLiteral("/study.dat")),
             studyWith(responseB1, responseB2, responseA3));
    QVERIFY(sidesUnchanged());
}

void TestConsensusCopy::startsFromScorerB()
{
    ConsensusCopy copy(compare(), Choice::B);
    QCOMPARE(copy.stories().at(0).chosenResponse(), QString::fromUtf8(responseB1));
    QString error;
    const QString folder = path(QStringLiteral("fromB"));
    QVERIFY2(copy.write(folder, error), qPrintable(error));
    // With no choice changed, the copy must equal B's file to the byte.
    QCOMPARE(readFile(folder + QStringLiteral("/study.dat")), studyByB);

    copy.take(2, Choice::A);
    QVERIFY2(copy.write(folder, error), qPrintable(error));
    QCOMPARE(readFile(folder + QStringLiteral("/study.dat")),
             studyWith(responseB1, responseB2, responseA3));
    QVERIFY(sidesUnchanged());
}

void TestConsensusCopy::refusesAFolderOfEitherSide_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");

    // The %1 stays in the text until the test fills in the folder, because the temporary path
    // differs for each row.
    const QString holds = QStringLiteral(
        "%1 holds data files of scorer A or B. Choose a folder of its own for the consensus copy.");
    QTest::newRow("scorer A's folder") << "a" << holds;
    QTest::newRow("scorer B's folder") << "b" << holds;
    // The link has to be followed to find B's files, while the message still names the path as it
    // was given.
    QTest::newRow("scorer B's folder by a link") << "linkToB" << holds;
    QTest::newRow("a link to A's file in it")
        << "withLink"
        << QStringLiteral("%1/study.dat is a link or one of the compared data files. Choose a "
                          "folder of its own for the consensus copy.");
    QTest::newRow("a file") << "a/study.dat" << QStringLiteral("%1 is no folder.");
    // The link leads to extra.dat, which is not compared, so it is refused for being a link.
    // Writing through it would overwrite B's file.
    QTest::newRow("a link where the description goes")
        << "aboutLink"
        << QStringLiteral("%1/consensus-about.txt is a link or one of the compared data files. "
                          "Choose a folder of its own for the consensus copy.");
}

void TestConsensusCopy::refusesAFolderOfEitherSide()
{
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    // The links are made for each row, whichever one it uses, since init() starts from an empty
    // folder each time.
    QVERIFY(QFile::link(path(QStringLiteral("b")), path(QStringLiteral("linkToB"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("withLink"))));
    QVERIFY(QFile::link(path(QStringLiteral("a/study.dat")),
                        path(QStringLiteral("withLink/study.dat"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("aboutLink"))));
    QVERIFY(QFile::link(path(QStringLiteral("b/extra.dat")),
                        path(QStringLiteral("aboutLink/consensus-about.txt"))));

    const ConsensusCopy copy(compare(), Choice::B);
    QString error;
    QVERIFY(!copy.write(path(folder), error));

    QCOMPARE(error, reason.arg(QDir::toNativeSeparators(path(folder))));
    // refusal() gives the same text as write() without an attempt to write, so a folder can be
    // checked beforehand.
    QCOMPARE(copy.refusal(path(folder)), error);
    QVERIFY(sidesUnchanged());
}

// A data file of the description's name would be overwritten by it.
void TestConsensusCopy::refusesADataFileOfTheDescriptionsName()
{
    // The file must be on both sides, and there before compare(), to count as a compared file.
    writeFile(path(QStringLiteral("a/consensus-about.txt")), studyByA);
    writeFile(path(QStringLiteral("b/consensus-about.txt")), studyByB);
    const ConsensusCopy copy(compare(), Choice::A);
    QString error;
    QVERIFY(!copy.write(path(QStringLiteral("consensus")), error));
    QCOMPARE(error, QStringLiteral("A compared data file is named consensus-about.txt, as the "
                                   "consensus copy's description is. Rename the data file first."));
    // The refusal comes before the folder is created.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("consensus"))));
}

void TestConsensusCopy::writesNothingWhenACopyCannotBeMade()
{
    // A second compared file in Windows-1252, whose edited response the
    // encoding cannot hold: neither file is written.
    const QByteArray latin = dataFile({line("5", "story1", "Gr\xfc\x62\x65 =ach1")});
    // In the literals the b and e after \xfc are escapes too, because a hex escape takes in as
    // many hex digits as follow it.
    writeFile(path(QStringLiteral("a/latin.dat")), latin);
    writeFile(path(QStringLiteral("b/latin.dat")),
              dataFile({line("5", "story1", "Gr\xfc\x62\x65")}));
    ConsensusCopy copy(compare(), Choice::A);
    // The study's three stories and subject 5, where A has ach1 once and B not at all.
    QCOMPARE(copy.stories().size(), 4);
    // Subject 5 comes after the study's subjects.
    QCOMPARE(copy.stories().at(3).place.fileName, QStringLiteral("latin.dat"));
    // Windows-1252 has the ü but not the check mark U+2713, so the edited response cannot be
    // encoded.
    copy.edit(3, QStringLiteral("Grübe \u2713 =ach1"));

    const QString folder = path(QStringLiteral("consensus"));
    QString error;
    QVERIFY(!copy.write(folder, error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot make the consensus copy of %1: ")
                                  .arg(QDir::toNativeSeparators(path("a/latin.dat")))),
             qPrintable(error));
    // The list is also empty if the folder was never created, so either outcome passes.
    QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QCOMPARE(readFile(path(QStringLiteral("a/latin.dat"))), latin);
    QVERIFY(sidesUnchanged());
}

void TestConsensusCopy::refusesAFileThatChangedSinceTheComparison()
{
    ConsensusCopy copy(compare(), Choice::A);
    copy.take(0, Choice::B);
    const QByteArray reordered = dataFile({line("1", "story2", "=aff1 met")});
    // Written after compare(), so the report describes a file that is no longer on disk. The new
    // one lacks the disputed rows, and write() must notice this rather than put responses in the
    // wrong place.
    writeFile(path(QStringLiteral("a/study.dat")), reordered);

    QString error;
    QVERIFY(!copy.write(path(QStringLiteral("consensus")), error));
    QCOMPARE(error, QStringLiteral("%1 changed since the comparison. Compare the scorers again.")
                        .arg(QDir::toNativeSeparators(path(QStringLiteral("a/study.dat")))));
    QVERIFY(!QFile::exists(path(QStringLiteral("consensus/study.dat"))));
    // Compared with the new content, as sidesUnchanged() expects the original and would fail here.
    QCOMPARE(readFile(path(QStringLiteral("a/study.dat"))), reordered);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestConsensusCopy)
#include "tst_consensuscopy.moc"
