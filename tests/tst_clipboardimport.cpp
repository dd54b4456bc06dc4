/*
 * Feeds pasted text to ClipboardImport::apply and checks what comes of it in three places: the
 * warnings returned, the values the document then holds, and the data files on disk. A test writes
 * tab-separated files into a temporary directory, loads them into m_document through DatParser and
 * applies text made of blocks, each a "#response: file/subject/trialcode" line, an optional
 * "#note: " line and the response. A file has to be loaded before text is applied, because blocks
 * are matched against the subjects the document holds. The last test covers resultMessage, which
 * turns the list of warnings into the text for the user.
 */
#include "core/data/datparser.h"
#include "core/data/document.h"
#include "core/data/subjectfile.h"
#include "core/export/clipboardimport.h"
#include "core/export/clipboardtext.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "fixturefiles.h"
#include "support/loadservices.h"
#include "support/storyfixtures.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestClipboardImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void appliesBlocks_data();
    void appliesBlocks();
    void blocksGoToStoriesSharingATrialcodeInTurn();
    void unchangedCopyLeavesEveryFileAsItWas();
    void createsTheNoteFieldInTheFile();
    void reportsValuesThatCouldNotBeSaved();
    void blockGoesToItsFileWhenKeysRunTogetherAlike();
    void resultMessage_data();
    void resultMessage();

private:
    QString writeBytes(const QString &name, const QByteArray &content);
    QString writeDataFile(const QString &name, const QString &headerLine, const QStringList &rows);
    void load(const QString &path);

    // Made anew in init() and dropped in cleanup(), so files and settings of one test never reach
    // the next. The settings file lies inside the directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    // Before the document, whose files report their saves to it.
    LoadServices services;
    Document m_document;
    // What the document holds, as the checks read it.
    const SubjectMap &m_subjects = m_document.subjects();
};

namespace {

using FixtureFiles::readFile;

// Has no note field on purpose: notes read as empty until an import adds the field. Tests that
// need notes from the start append "\tnote" and one more cell to each row.
const QString header =
    QStringLiteral("date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse");

// One row in the order of header's fields, with only subject, trialcode and response open to
// choice. The three values go in with a single arg() call, so a "%1" inside a response would not
// be replaced a second time.
QString dataLine(const QString &subject, const QString &trialcode, const QString &response)
{
    return QStringLiteral("3/5/2011\t10:22:31\t%1\t1\t1\tstories\t%2\t%3")
        .arg(subject, trialcode, response);
}

} // namespace

QString TestClipboardImport::writeBytes(const QString &name, const QByteArray &content)
{
    return FixtureFiles::writeFile(m_dir->filePath(name), content);
}

// Lines are joined with CR LF, and the tests that compare bytes rely on an import keeping those
// line ends.
QString TestClipboardImport::writeDataFile(const QString &name, const QString &headerLine,
                                           const QStringList &rows)
{
    return writeBytes(name, FixtureFiles::dataFileBytes(headerLine, rows, u"\r\n"));
}

// Can be called several times in a test; each call adds the file's subjects to the same document.
// A failed check returns from this helper only, so the calling test runs on although it is already
// marked as failed.
void TestClipboardImport::load(const QString &path)
{
    DatParser parser(path, StoryFilter::defaults(), m_document.loadContext());
    QString error;
    QVERIFY2(parser.check(error), qPrintable(error));
    m_document.load(parser);
}

// Qt Test calls this before each test function and, for a test with data, before each of its rows.
// So each row of appliesBlocks starts from new files and an empty document.
void TestClipboardImport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<AppSettings>(m_dir->filePath(QStringLiteral("settings.ini")));
    // The tests count on the filter taking trialcodes such as story1 and story2 as stories and
    // intro as none.
    StoryFixtures::useDefaultRowFilter();
    // Set again each time, because cleanup() puts a new Document in place of the one that had the
    // context.
    m_document.setLoadContext(services.context());
}

void TestClipboardImport::cleanup()
{
    // Assigned to the same object instead of being recreated, since m_subjects is bound just once,
    // when the test class is constructed. The document is emptied first, then the settings and the
    // directory go, the reverse of the order in init().
    m_document = Document();
    m_settings.reset();
    m_dir.reset();
}

// Each row gives the pasted text, the exact warnings in order, and the note and response expected
// of the two stories afterwards. All rows start from the file that appliesBlocks() writes, with
// responses "Old one." and "Old two.".
void TestClipboardImport::appliesBlocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QStringList>("responses");

    const QStringList unchanged = {QStringLiteral("Old one."), QStringLiteral("Old two.")};
    // Null and empty strings compare equal in Qt, so QString() here and "" in the rows below
    // expect the same thing.
    const QStringList noNotes = {QString(), QString()};

    QTest::newRow("empty text") << QString() << QStringList() << noNotes << unchanged;
    QTest::newRow("no header line")
        << QStringLiteral("story1\nNew.\n#note: x\n") << QStringList() << noNotes << unchanged;
    // Mixes CR LF with a bare CR. The blank line between the blocks adds nothing to "New one.".
    QTest::newRow("blocks with and without blank lines, any line end")
        << QStringLiteral("#response: s017.dat/17/story1\r\n#note: first\r\nNew one.\r\n\r\n"
                          "#response: s017.dat/17/story2\rNew two.\r")
        << QStringList() << QStringList{"first", ""} << QStringList{"New one.", "New two."};
    QTest::newRow("block right after an applied block")
        << QStringLiteral("#response: s017.dat/17/story1\nNew one.\n"
                          "#response: s017.dat/17/story2\nNew two.")
        << QStringList() << noNotes << QStringList{"New one.", "New two."};
    // Lines are joined with nothing between them: "  He took the bo" + "at and" + "went home. "
    // gives "boat andwent". Blanks at the start and end of the response survive.
    QTest::newRow("response lines joined, blanks kept")
        << QStringLiteral("#response: s017.dat/17/story1\n  He took the bo\nat and\nwent home. \n")
        << QStringList() << noNotes << QStringList{"  He took the boat andwent home. ", "Old two."};
    // A response made of blanks and empty lines only counts as empty. The old response stays and a
    // warning quotes the header line, yet the note "later" is stored.
    QTest::newRow("empty response still applies its note")
        << QStringLiteral("#response: s017.dat/17/story1\n#note: later\n \n\n")
        << QStringList{"Warning, response ignored (empty): #response: s017.dat/17/story1"}
        << QStringList{"later", ""} << unchanged;
    // The marker is "#note: " with its blank. With nothing after it the note becomes empty;
    // "#note:New two." lacks the blank and goes into the response whole.
    QTest::newRow("marker alone empties the note, without its blank it is response")
        << QStringLiteral("#response: s017.dat/17/story1\n#note: \nNew one.\n"
                          "#response: s017.dat/17/story2\n#note:New two.")
        << QStringList() << noNotes << QStringList{"New one.", "#note:New two."};
    // Only the line directly below the header can be the note. Further down the same text is
    // joined to the response, giving "New one.#note: late".
    QTest::newRow("note line not right after the header is response")
        << QStringLiteral("#response: s017.dat/17/story1\nNew one.\n#note: late") << QStringList()
        << noNotes << QStringList{"New one.#note: late", "Old two."};
    // Only the marker at the start of the line is cut off, with its one blank. The second blank,
    // the later "#note: " and the blank at the end belong to the note.
    QTest::newRow("note keeps its own text and blanks")
        << QStringLiteral("#response: s017.dat/17/story1\n#note:  see #note: above \nNew.")
        << QStringList() << QStringList{" see #note: above ", ""}
        << QStringList{"New.", "Old two."};
    // A header has to start at the first character of its line. The indented one at the top is
    // dropped with the text below it, as no block is open yet; the one at the end falls inside
    // story2's block and becomes part of its response.
    QTest::newRow("indented header is no header")
        << QStringLiteral(" #response: s017.dat/17/story1\nNew one.\n"
                          "#response: s017.dat/17/story2\nNew two.\n #response: s017.dat/17/story1")
        << QStringList() << noNotes
        << QStringList{"Old one.", "New two. #response: s017.dat/17/story1"};
    // A TAB would split the cell in a tab-separated file, so it turns into a blank. Vertical tab,
    // form feed and U+2028 neither end a line nor get replaced.
    QTest::newRow("tabs become blanks, other control characters stay")
        << QStringLiteral("#response: s017.dat/17/story1\n#note: a\tb\vc\nc\td\u2028e\f")
        << QStringList() << QStringList{"a b\vc", ""} << QStringList{"c d\u2028e\f", "Old two."};
    // An empty subject, a slash too many and a part too few are each reported, and the text below
    // such a header is dropped. A doubled marker is accepted: the last block reaches story2
    // without a warning.
    QTest::newRow("broken headers")
        << QStringLiteral("#response: s017.dat//story1\nNew.\n"
                          "#response: s017.dat/17/story/1\nNew.\n"
                          "#response: s017.dat/17\nNew.\n"
                          "#response: #response: s017.dat/17/story2\nNew two.")
        << QStringList{"header broken: #response: s017.dat//story1",
                       "header broken: #response: s017.dat/17/story/1",
                       "header broken: #response: s017.dat/17"}
        << noNotes << QStringList{"Old one.", "New two."};
    // A marker in the wrong case or without its blank still closes the open block, so "New one."
    // stays free of what follows. The text below it is applied nowhere, which is why story2 keeps
    // "Old two.".
    QTest::newRow("mistyped header ends the block before it and starts none")
        << QStringLiteral("#response: s017.dat/17/story1\nNew one.\n"
                          "#Response: s017.dat/17/story2\nNew two.\n"
                          "#response:s017.dat/17/story2\nNewer two.\n"
                          "#RESPONSE: s017.dat/17/story1\nNewer one.\n")
        << QStringList{"header broken: #Response: s017.dat/17/story2",
                       "header broken: #response:s017.dat/17/story2",
                       "header broken: #RESPONSE: s017.dat/17/story1"}
        << noNotes << QStringList{"New one.", "Old two."};
    // File name and trialcode are compared with regard to case. A wrong file and a wrong subject
    // give the same message, because both make up the key of a subject; a wrong trialcode is
    // reported as a missing story.
    QTest::newRow("unknown subject, file or story")
        << QStringLiteral("#response: s017.dat/18/story1\nNew.\n"
                          "#response: S017.dat/17/story1\nNew.\n"
                          "#response: s017.dat/17/story3\nNew.\n"
                          "#response: s017.dat/17/Story1\nNew.")
        << QStringList{"#response: s017.dat/18/story1 couldn't be processed. Subject not found",
                       "#response: S017.dat/17/story1 couldn't be processed. Subject not found",
                       "Warning, response ignored (subject is there, but story doesn't exist): "
                       "#response: s017.dat/17/story3",
                       "Warning, response ignored (subject is there, but story doesn't exist): "
                       "#response: s017.dat/17/Story1"}
        << noNotes << unchanged;
}

void TestClipboardImport::appliesBlocks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, notes);
    QFETCH(QStringList, responses);

    // The intro row sits between the stories, so story 1 is row 2 of the file. An import that
    // mixed up story and row numbers would overwrite "Not a story.".
    const QString path = writeDataFile(QStringLiteral("s017.dat"), header,
                                       {dataLine("17", "story1", "Old one."),
                                        dataLine("17", "intro", "Not a story."),
                                        dataLine("17", "story2", "Old two.")});
    load(path);

    QCOMPARE(ClipboardImport::apply(text, m_document), warnings);

    // What the file holds now, read back as the program would read it.
    SubjectMap reread;
    DatParser parser(path);
    QString error;
    QVERIFY2(parser.check(error), qPrintable(error));
    parser.loadInto(reread);
    // The same checks run on the document in memory and on the file read back, so a change that
    // reached only one of them fails. The cast gives both pointers one type, which the braced list
    // needs.
    for (const SubjectMap *subjects : {&m_subjects, static_cast<const SubjectMap *>(&reread)}) {
        // The key is subject first, then file name, the reverse of their order in a header line.
        const SubjectFile &subject = subjects->value({"17", "s017.dat"});
        QCOMPARE(subject.storyCount(), 2);
        // value() counts stories, not rows: i = 1 reads story2, which is rows.at(2).
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(subject.value(i, QStringLiteral("note")), notes.at(i));
            QCOMPARE(subject.value(i, QStringLiteral("response")), responses.at(i));
        }
        QCOMPARE(subject.rows.at(1).value(subject.fieldIndex(QStringLiteral("response"))),
                 QStringLiteral("Not a story."));
    }
}

// Equal headers use up the matching stories in file order. The first block goes to story 0, the
// second to story 2, and the third finds none left and is reported; "Other." between them stays.
void TestClipboardImport::blocksGoToStoriesSharingATrialcodeInTurn()
{
    load(writeDataFile(QStringLiteral("s017.dat"), header,
                       {dataLine("17", "story1", "First."), dataLine("17", "story2", "Other."),
                        dataLine("17", "story1", "Second.")}));

    const QStringList warnings =
        ClipboardImport::apply(QStringLiteral("#response: s017.dat/17/story1\nNew first.\n"
                                              "#response: s017.dat/17/story1\nNew second.\n"
                                              "#response: s017.dat/17/story1\nThird.\n"),
                               m_document);

    QCOMPARE(warnings,
             QStringList{"Warning, response ignored (subject is there, but story doesn't exist): "
                         "#response: s017.dat/17/story1"});
    const SubjectFile &subject = m_subjects[{"17", "s017.dat"}];
    QCOMPARE(subject.value(0, QStringLiteral("response")), QStringLiteral("New first."));
    QCOMPARE(subject.value(1, QStringLiteral("response")), QStringLiteral("Other."));
    QCOMPARE(subject.value(2, QStringLiteral("response")), QStringLiteral("New second."));
}

// Copies everything out with ClipboardText and pastes it straight back. The export trims notes, so
// "\vcheck\f" returns as "check", and still the file must not change by a byte.
void TestClipboardImport::unchangedCopyLeavesEveryFileAsItWas()
{
    const QString noteHeader = header + QStringLiteral("\tnote");
    // The files cover a repeated trialcode, an empty response, two subjects with interleaved rows
    // in one file, and Latin-1 bytes, where a rewrite in another encoding would show up in the
    // comparison.
    const QStringList paths = {
        writeDataFile(QStringLiteral("s017.dat"), noteHeader,
                      {dataLine("17", "story1", "He took the boat.") + "\tcheck it",
                       dataLine("17", "intro", "") + "\t", dataLine("17", "story2", "") + "\tnone",
                       dataLine("17", "story1", "  Again, later. ") + "\t"}),
        writeDataFile(QStringLiteral("group.dat"), header,
                      {dataLine("4", "story1", "Four."), dataLine("5", "story1", "Schön."),
                       dataLine("4", "story2", "Four too.")}),
        // Every control character but TAB, CR and LF, and the unicode
        // separators, in responses and notes, trimmed notes among them.
        writeDataFile(QStringLiteral("control.dat"), noteHeader,
                      {dataLine("8", "story1", "a\vb\fc\u0001d\u001fe\u007f") + "\t\vcheck\f",
                       dataLine("8", "story2", "a\u2028b\u2029c\u0085d") + "\t \u2028note "}),
        writeBytes(QStringLiteral("latin.dat"),
                   QStringList{header, dataLine("6", "story1", "Café au lait.")}
                       .join(QStringLiteral("\r\n"))
                       .toLatin1()),
    };
    for (const QString &path : paths)
        load(path);
    QList<QByteArray> before;
    for (const QString &path : paths)
        before << readFile(path);

    // Pointers into the document's own map, not copies. The text is complete before apply()
    // starts, so they are not needed once the import changes anything.
    QList<const SubjectFile *> all;
    for (const SubjectFile &subject : std::as_const(m_subjects))
        all << &subject;
    const QStringList warnings =
        ClipboardImport::apply(ClipboardText::forSubjects(all), m_document);

    // Only the empty response of story2 is reported; its note "none" comes back as it was.
    QCOMPARE(warnings,
             QStringList{"Warning, response ignored (empty): #response: s017.dat/17/story2"});
    for (qsizetype i = 0; i < paths.size(); ++i)
        QCOMPARE(readFile(paths.at(i)), before.at(i));
}

void TestClipboardImport::createsTheNoteFieldInTheFile()
{
    const QString path =
        writeDataFile(QStringLiteral("s017.dat"), header,
                      {dataLine("17", "intro", "-"), dataLine("17", "story1", "Old.")});
    load(path);

    QVERIFY(ClipboardImport::apply(QStringLiteral("#response: s017.dat/17/story1\n#note: n\nNew."),
                                   m_document)
                .isEmpty());

    // Adding the field touches the whole file: the header gains "\tnote", and even the intro row,
    // which is no story, gets an empty cell so that rows and header stay equally long.
    QCOMPARE(readFile(path),
             QByteArray(header.toUtf8() + "\tnote\r\n" + dataLine("17", "intro", "-").toUtf8() +
                        "\t\r\n" + dataLine("17", "story1", "New.").toUtf8() + "\tn"));
}

void TestClipboardImport::reportsValuesThatCouldNotBeSaved()
{
    const QString path =
        writeDataFile(QStringLiteral("s017.dat"), header, {dataLine("17", "story1", "Old.")});
    load(path);
    // Another program changes the file after it was loaded; it must not be overwritten.
    const QByteArray changedOnDisk =
        header.toUtf8() + "\r\n" + dataLine("17", "story1", "Theirs!").toUtf8();
    // "Theirs!" is three characters longer than "Old.", so the change shows in the file's size as
    // well as in its content.
    FixtureFiles::writeFile(path, changedOnDisk);

    const QStringList warnings = ClipboardImport::apply(
        QStringLiteral("#response: s017.dat/17/story1\n#note: n\nNew.\n"), m_document);

    // Response and note both fail to be saved, but they belong to one file and give one warning.
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().startsWith(QStringLiteral("Could not save ") + path + ": "),
             qPrintable(warnings.first()));
    QCOMPARE(readFile(path), changedOnDisk);
}

// Subject "1" of 23.dat and subject "12" of 3.dat run together alike as
// "123.dat"; each block still goes to its own file.
void TestClipboardImport::blockGoesToItsFileWhenKeysRunTogetherAlike()
{
    const QString three =
        writeDataFile(QStringLiteral("3.dat"), header, {dataLine("12", "story1", "Twelve.")});
    const QString twentyThree =
        writeDataFile(QStringLiteral("23.dat"), header, {dataLine("1", "story1", "One.")});
    load(three);
    load(twentyThree);
    // Two entries show that the keys stay apart already on loading, before any block is matched.
    QCOMPARE(m_subjects.size(), 2);
    const QByteArray threeBefore = readFile(three);

    const QStringList warnings =
        ClipboardImport::apply(QStringLiteral("#response: 23.dat/1/story1\nPasted.\n"), m_document);

    QCOMPARE(warnings, QStringList());
    QCOMPARE(readFile(three), threeBefore);
    // Compares the whole file, so the other cells of the row and the line ends are checked along
    // with the new response.
    QCOMPARE(readFile(twentyThree),
             FixtureFiles::dataFileBytes(header, {dataLine("1", "story1", "Pasted.")}, u"\r\n"));
}

// At most ten warnings are shown. Ten is the limit at which nothing is cut; with twelve, w11 and
// w12 give way to a line "..".
void TestClipboardImport::resultMessage_data()
{
    QTest::addColumn<int>("warningCount");
    QTest::addColumn<QString>("expected");

    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("w%1").arg(i);

    QTest::newRow("none") << 0 << QStringLiteral("Data pasted. \nAll should be fine!");
    QTest::newRow("one") << 1 << QStringLiteral("Please note:\nw1");
    QTest::newRow("ten") << 10 << QStringLiteral("Please note:\n") + lines.mid(0, 10).join('\n');
    QTest::newRow("twelve") << 12
                            << QStringLiteral("Please note:\n") + lines.mid(0, 10).join('\n') +
                                   QStringLiteral("\n..");
}

// Builds the warnings w1, w2 and so on by the same pattern as the data function, so the expected
// text can be made from the same lines.
void TestClipboardImport::resultMessage()
{
    QFETCH(int, warningCount);
    QFETCH(QString, expected);

    QStringList warnings;
    for (int i = 1; i <= warningCount; ++i)
        warnings << QStringLiteral("w%1").arg(i);
    QCOMPARE(ClipboardImport::resultMessage(warnings), expected);
}

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestClipboardImport)
#include "tst_clipboardimport.moc"
