/*
 * Checks the text that ClipboardText makes of stories for copying: a "#response:
 * file/subject/trialcode" line, a "#note: " line if the trimmed note has any text, the response,
 * and a blank line. The layout is tested on SubjectFile records built in memory by record() and
 * row(). Files written to disk and loaded then show that cells taken from a file's bytes come out
 * alike, and that the direct UTF-8 output equals the text converted to UTF-8.
 */
#include "core/data/subjectfile.h"
#include "core/export/clipboardtext.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "datafiletesting.h"
#include "support/storyfixtures.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Table = QList<QStringList>;

class TestClipboardText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void subjectBlocks_data();
    void subjectBlocks();
    void subjectsInGivenOrder();
    void loadedFileWithoutNoteField();
    void utf8BlocksAreTheTextInUtf8_data();
    void utf8BlocksAreTheTextInUtf8();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    // One directory serves the whole run, so each row of the encoding test writes its enc.dat over
    // the one before. Declared ahead of the settings, whose file lies in it, and therefore
    // destroyed after them.
    QTemporaryDir m_dir;
    std::unique_ptr<AppSettings> m_settings;
};

namespace {

// The values of row() follow this order. A note field is left out so that a test can choose to add
// one.
const QStringList requiredHeader = {
    QStringLiteral("date"),      QStringLiteral("time"),     QStringLiteral("subject"),
    QStringLiteral("blocknum"),  QStringLiteral("trialnum"), QStringLiteral("blockcode"),
    QStringLiteral("trialcode"), QStringLiteral("response"),
};

// A record built in memory: rows are given as the values of header's fields.
SubjectFile record(const QString &filePath, const QStringList &header, const Table &rows)
{
    // The constructor takes the first row and the loop appends the rest. For an empty table
    // value(0) gives an empty row, where at(0) would assert.
    SubjectFile subject(header, rows.value(0), filePath);
    for (qsizetype i = 1; i < rows.size(); ++i)
        subject.rows << rows.at(i);
    return subject;
}

QStringList row(const QString &subject, const QString &trialcode, const QString &response)
{
    return {QStringLiteral("3/5/2011"), QStringLiteral("10:22:31"), subject,   QStringLiteral("3"),
            QStringLiteral("1"),        QStringLiteral("stories"),  trialcode, response};
}

// Takes the list by value, so the caller's row stays as it is. Only for use with a header that
// ends in a note field.
QStringList withNote(QStringList values, const QString &note)
{
    values << note;
    return values;
}

} // namespace

// Runs once, before the first test. If the check fails, Qt Test skips the test functions.
void TestClipboardText::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_settings = std::make_unique<AppSettings>(m_dir.filePath(QStringLiteral("settings.ini")));
    StoryFixtures::useDefaultRowFilter();
}

void TestClipboardText::subjectBlocks_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<Table>("rows");
    QTest::addColumn<QString>("expected");

    const QStringList noteHeader = QStringList(requiredHeader) << QStringLiteral("note");

    // An empty note gives no "#note: " line at all. The blank line closes each block, the last one
    // included.
    QTest::newRow("two stories, the first with a note")
        << noteHeader
        << Table{withNote(row("17", "story1", "He took the boat and went home."),
                          "check the ending"),
                 withNote(row("17", "story2", "She was not sure what to do."), "")}
        << QStringLiteral("#response: s017.dat/17/story1\n"
                          "#note: check the ending\n"
                          "He took the boat and went home.\n"
                          "\n"
                          "#response: s017.dat/17/story2\n"
                          "She was not sure what to do.\n"
                          "\n");
    QTest::newRow("rows that are no stories are left out")
        << requiredHeader
        << Table{row("17", "instructions", "ok"), row("17", "story1", "A tale."),
                 row("17", "practice", "")}
        << QStringLiteral("#response: s017.dat/17/story1\nA tale.\n\n");
    QTest::newRow("note of blanks only gives no note line")
        << noteHeader << Table{withNote(row("17", "story1", "A tale."), "   ")}
        << QStringLiteral("#response: s017.dat/17/story1\nA tale.\n\n");
    // Trimming applies to the note alone: "  see here " becomes "see here", while the response
    // keeps its blanks at both ends.
    QTest::newRow("note is trimmed, response is not")
        << noteHeader << Table{withNote(row("17", "story1", "  A tale. "), "  see here ")}
        << QStringLiteral("#response: s017.dat/17/story1\n#note: see here\n  A tale. \n\n");
    // The three line ends after "x" close the note line, the empty response line and the blank
    // line of the block.
    QTest::newRow("empty response")
        << noteHeader << Table{withNote(row("17", "story1", ""), "x")}
        << QStringLiteral("#response: s017.dat/17/story1\n#note: x\n\n\n");
    // Nothing is escaped or checked here: an empty subject leaves two slashes in a row, and a
    // slash in the trialcode is written as it is. ClipboardImport reports headers of such shapes
    // as broken.
    QTest::newRow("subject and trialcode written unchanged")
        << requiredHeader << Table{row("", "story/a", "A tale.")}
        << QStringLiteral("#response: s017.dat//story/a\nA tale.\n\n");
    // The header is the first seven fields plus note, so the eighth value of row(), "a note",
    // falls under note. The missing response is written like an empty one.
    QTest::newRow("file without response field")
        << (QStringList(requiredHeader.mid(0, 7)) << QStringLiteral("note"))
        << Table{row("17", "story1", "a note")}
        << QStringLiteral("#response: s017.dat/17/story1\n#note: a note\n\n\n");
    QTest::newRow("no stories") << requiredHeader << Table{row("17", "practice", "x")} << QString();
}

void TestClipboardText::subjectBlocks()
{
    QFETCH(QStringList, header);
    QFETCH(Table, rows);
    QFETCH(QString, expected);

    // The directory and its blank must not show up in the header line, which carries the file name
    // only.
    const SubjectFile subject = record(QStringLiteral("/data/run 1/s017.dat"), header, rows);
    // Text already in the string shows that the blocks are appended and nothing before them is
    // replaced.
    QString text = QStringLiteral("kept|");
    ClipboardText::appendSubjectBlocks(text, subject);
    QCOMPARE(text, QStringLiteral("kept|") + expected);
}

void TestClipboardText::subjectsInGivenOrder()
{
    const SubjectFile first =
        record(QStringLiteral("/data/b.dat"), requiredHeader, {row("9", "story1", "Nine.")});
    const SubjectFile second =
        record(QStringLiteral("/data/a.dat"), requiredHeader, {row("10", "story1", "Ten.")});

    // Sorting by file name, or by subject as text, would put a.dat with subject 10 first. The
    // output has to follow the list.
    QCOMPARE(ClipboardText::forSubjects({&first, &second}),
             QStringLiteral("#response: b.dat/9/story1\nNine.\n\n"
                            "#response: a.dat/10/story1\nTen.\n\n"));
    QCOMPARE(ClipboardText::forSubjects({}), QString());
}

// The cells come from the file's bytes: a field the header lacks is empty
// there too, and never another field of the row.
void TestClipboardText::loadedFileWithoutNoteField()
{
    using namespace DataFileTesting;
    const QString path =
        writeFile(m_dir.filePath(QStringLiteral("s1.dat")),
                  header + "\n" + line("1", "story1", "A tale.") + "\n" +
                      line("1", "practice", "x") + "\n" + line("1", "story2", "Another."));
    SubjectMap subjects;
    QVERIFY(load(services.context(), path, subjects));
    QCOMPARE(subjects.size(), 1);

    QCOMPARE(ClipboardText::forSubjects({&subjects.first()}),
             QStringLiteral("#response: s1.dat/1/story1\nA tale.\n\n"
                            "#response: s1.dat/1/story2\nAnother.\n\n"));
}

// Pairs 3 encodings with 7 notes, giving 21 rows.
void TestClipboardText::utf8BlocksAreTheTextInUtf8_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("response");

    // The ends of the notes are where trimming bytes and trimming characters could differ. U+2003
    // and U+3000 take three bytes each in UTF-8, U+0085 and U+00A0 two, an emoji four. U+FEFF is a
    // format character, not white space.
    const QList<std::pair<const char *, QString>> notes = {
        {"blanks around", QStringLiteral("  a note  ")},
        {"wide spaces around", QString::fromUtf16(u"\u2003pow3?\u3000")},
        {"next line and no-break space", QString::fromUtf16(u"\u0085x\u00a0")},
        {"no-break space alone", QString::fromUtf16(u"\u00a0")},
        {"emoji at the ends", QString::fromUtf16(u"\U0001F600 mid \U0001F600")},
        {"byte-order mark first", QString::fromUtf16(u"\uFEFFz")},
        {"none", QString()},
    };
    for (const char *encoding : {"UTF-8", "UTF-8 BOM", "UTF-16LE"}) {
        for (const auto &[name, note] : notes) {
            QTest::addRow("%s, %s", encoding, name)
                << QString::fromLatin1(encoding) << note
                << QString::fromUtf16(u"\uFEFF=ach1 Sch\u00f6n \U0001F600 end\u2028");
        }
    }
}

// The bytes of the blocks are those of the text, whatever the encoding
// and wherever white space is trimmed from a note.
void TestClipboardText::utf8BlocksAreTheTextInUtf8()
{
    QFETCH(QString, encoding);
    QFETCH(QString, note);
    QFETCH(QString, response);
    // line() ends with the response cell, so passing an empty response lets the real one, the TAB
    // and the note be added behind it. For story2 the TAB in "second\t" opens an empty note cell.
    const QString text = QString::fromUtf8(DataFileTesting::header) + QStringLiteral("\tnote\n") +
                         QString::fromUtf8(DataFileTesting::line("7", "story1", "")) + response +
                         QLatin1Char('\t') + note + QStringLiteral("\n") +
                         QString::fromUtf8(DataFileTesting::line("7", "story2", "second\t"));
    QByteArray bytes;
    // UTF-16 starts with the mark FF FE and "UTF-8 BOM" with EF BB BF; plain UTF-8 gets no mark.
    if (encoding == QLatin1String("UTF-16LE"))
        bytes = "\xFF\xFE" + DataFileTesting::utf16(text, QSysInfo::LittleEndian);
    else
        bytes = (encoding == QLatin1String("UTF-8 BOM") ? "\xEF\xBB\xBF" : "") + text.toUtf8();
    const QString path =
        DataFileTesting::writeFile(m_dir.filePath(QStringLiteral("enc.dat")), bytes);
    SubjectMap subjects;
    QVERIFY(DataFileTesting::load(services.context(), path, subjects, JournalAccess::ReadOnly));
    QCOMPARE(subjects.size(), 1);

    QByteArray utf8;
    ClipboardText::appendSubjectUtf8(utf8, subjects.first());
    // The text converted by Qt is the measure for the bytes written directly.
    QCOMPARE(utf8, ClipboardText::forSubjects({&subjects.first()}).toUtf8());
    // Two outputs that were both empty would also be equal, so one known block is looked for. It
    // follows the blank line of story1's block and has no note line, its note being empty.
    QVERIFY(utf8.contains("\n\n#response: enc.dat/7/story2\nsecond\n\n"));
}

QTEST_GUILESS_MAIN(TestClipboardText)
#include "tst_clipboardtext.moc"
