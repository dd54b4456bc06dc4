/*
 * Checks the colours a Highlighter lays over a QTextEdit by turning the formats of the first text
 * block into a string with one letter per character, so a table row can give its expectation as a
 * picture of the text. The settings are written through appSettings(), taken into a
 * SettingsSnapshot and handed to the highlighter, so a change shows only after a new snapshot.
 * init() gives every run a settings store of its own in a temporary directory. The palette test
 * leaves the letters aside and reads the mark's format itself, as its colours have no letter.
 */
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "gui/coding/highlighter.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace {

// Dark enough to be shown as it is on the white of the default palette.
const QColor red(QStringLiteral("#cc0000"));
const QColor blue(Qt::blue);
// Expected for codes of a group without a colour. init() stores colours for groups 0 and 1 only,
// so group 2 comes out like this.
const QColor grey(QStringLiteral("#6f6f6f"));

// What the highlighter shows at one character, as one letter: '.' plain,
// 'r', 'b' and 'g' a red, blue or grey code, 'Y' a yellow search mark,
// '?' anything else.
QChar lookAt(const QList<QTextLayout::FormatRange> &ranges, int position)
{
    // Stays empty when no range covers the position, which then reads as '.'.
    QTextCharFormat format;
    for (const QTextLayout::FormatRange &range : ranges) {
        // A range is half-open: start 4 and length 3 cover 4, 5 and 6. The loop goes on after a
        // hit, so of overlapping ranges the last one counts, whole and unmerged.
        if (position >= range.start && position < range.start + range.length)
            format = range.format;
    }
    // Asks for the property itself, because foreground() and background() return a default brush
    // even when the format sets none.
    const bool foreground = format.hasProperty(QTextFormat::ForegroundBrush);
    const bool background = format.hasProperty(QTextFormat::BackgroundBrush);
    if (!foreground && !background)
        return u'.';
    // A search mark is 'Y' only while it leaves the text colour alone; yellow together with a text
    // colour gives '?' and fails the comparison.
    if (background)
        return !foreground && format.background() == QBrush(Qt::yellow) ? u'Y' : u'?';
    const QBrush brush = format.foreground();
    // A patterned brush can carry the right colour too, so the style is checked before the colour.
    if (brush.style() != Qt::SolidPattern)
        return u'?';
    if (brush.color() == red)
        return u'r';
    if (brush.color() == blue)
        return u'b';
    if (brush.color() == grey)
        return u'g';
    return u'?';
}

QString look(const QTextEdit &editor)
{
    // Only the first block is read, so a text for look() has to be a single line.
    const QTextBlock block = editor.document()->firstBlock();
    // The highlighter's formats lie on the block's layout; the character formats of the document
    // itself do not change.
    const QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
    QString result;
    // The length of a block includes its separator, hence the minus one: "=A1" has length 4 and
    // gives three letters, an empty text has length 1 and gives none.
    for (int position = 0; position < block.length() - 1; ++position)
        result += lookAt(ranges, position);
    return result;
}

} // namespace

class TestHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void highlight_data();
    void highlight();
    void settingsHandedInShowAtTheNextHighlight();
    void searchMarkIsReadableOnADarkPalette();

private:
    // Declared before the store, so that the store is destroyed first even when cleanup() has not
    // run.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppSettings> settings;
};

// Qt Test calls this before each data row as well, so the codes one row stores do not reach the
// next.
void TestHighlighter::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    settings = std::make_unique<AppSettings>(dir->filePath(QStringLiteral("settings.ini")));
    // Stored by name, as "#cc0000" and "#0000ff", the colours lookAt() compares with.
    appSettings()->setValue(SettingsKeys::codeColor(0), red.name());
    appSettings()->setValue(SettingsKeys::codeColor(1), blue.name());
}

void TestHighlighter::cleanup()
{
    // The store goes while the directory holding its file still exists.
    settings.reset();
    dir.reset();
}

void TestHighlighter::highlight_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QStringList>("groups"); // group 0 red, 1 blue, 2 without a colour
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // [code] marks the place of the code. The characters around it must be in the text and are
    // coloured along with it, so "=A1" gives "rrr".
    const QString syntax = QStringLiteral("=[code]");
    const QStringList a1a2 = {QStringLiteral("A1 A2"), QStringLiteral("A2")};
    // A2 is in groups 0 and 1 and comes out blue, the colour of group 1.
    QTest::newRow("group colours, the later group wins")
        << syntax << a1a2 << QString() << QStringLiteral("x =A1 =A2")
        << QStringLiteral("..rrr.bbb");
    // The two empty groups only move C3 to index 2.
    QTest::newRow("group without a colour is grey")
        << syntax << QStringList{{}, {}, QStringLiteral("C3")} << QString() << QStringLiteral("=C3")
        << QStringLiteral("ggg");
    QTest::newRow("code without the syntax stays plain")
        << syntax << a1a2 << QString() << QStringLiteral("A1 =A1") << QStringLiteral("...rrr");
    QTest::newRow("codes are case-sensitive")
        << syntax << a1a2 << QString() << QStringLiteral("=a1 =A1") << QStringLiteral("....rrr");
    QTest::newRow("code needs a word boundary")
        << syntax << a1a2 << QString() << QStringLiteral("=A12") << QStringLiteral("....");
    // x* also matches nothing in front of the "a". Such a match must colour nothing and must not
    // end the scan, or the "xx" at 2 and 3 would stay plain.
    QTest::newRow("code matching the empty string")
        << QStringLiteral("[code]") << QStringList{QStringLiteral("x*")} << QString()
        << QStringLiteral("a xx") << QStringLiteral("..rr");
    // The unclosed bracket spoils the whole of group 0, so its A1 stays plain too, while group 1
    // still colours "=A2".
    QTest::newRow("invalid group leaves the others")
        << syntax << QStringList{QStringLiteral("[ A1"), QStringLiteral("A2")} << QString()
        << QStringLiteral("=A1 =A2") << QStringLiteral("....bbb");
    // The mark takes over just the character it hits: "A" in "=A1" turns yellow, the "=" and the
    // "1" keep their red.
    QTest::newRow("search without case replaces the code colour")
        << syntax << a1a2 << QStringLiteral("a") << QStringLiteral("=A1 bad")
        << QStringLiteral("rYr..Y.");
    QTest::newRow("search is a regular expression")
        << syntax << a1a2 << QStringLiteral("b.d") << QStringLiteral("=A1 bed")
        << QStringLiteral("rrr.YYY");
    QTest::newRow("search matching the empty string")
        << syntax << QStringList() << QStringLiteral("x*") << QStringLiteral("axxbx")
        << QStringLiteral(".YY.Y");
    // The unclosed parenthesis is no valid pattern, and the code colours must show regardless.
    QTest::newRow("invalid search marks nothing")
        << syntax << a1a2 << QStringLiteral("(") << QStringLiteral("( =A1")
        << QStringLiteral("..rrr");
}

void TestHighlighter::highlight()
{
    QFETCH(QString, syntax);
    QFETCH(QStringList, groups);
    QFETCH(QString, searchText);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    appSettings()->setValue(SettingsKeys::codeSyntax, syntax);
    for (int group = 0; group < groups.size(); ++group)
        appSettings()->setValue(SettingsKeys::legalCodes(group), groups.at(group));

    QTextEdit editor;
    // The editor becomes its parent, as checked below, and deletes it; deleting it here as well
    // would be wrong.
    auto *highlighter = new Highlighter(&editor);
    highlighter->setSettings(SettingsSnapshot::fromSettings());
    QCOMPARE(highlighter->parent(), &editor);
    QCOMPARE(highlighter->document(), editor.document());
    // Set before the text, so that the one pass set off by setPlainText() shows codes and search
    // marks together. look() can follow at once, without an event loop.
    highlighter->setSearchText(searchText);
    editor.setPlainText(text);
    QCOMPARE(look(editor), expected);
}

void TestHighlighter::settingsHandedInShowAtTheNextHighlight()
{
    appSettings()->setValue(SettingsKeys::codeSyntax, QStringLiteral("=[code]"));
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("A1"));
    QTextEdit editor;
    auto *highlighter = new Highlighter(&editor);
    highlighter->setSettings(SettingsSnapshot::fromSettings());
    editor.setPlainText(QStringLiteral("=A1 #B2"));
    QCOMPARE(look(editor), QStringLiteral("rrr...."));

    appSettings()->setValue(SettingsKeys::codeColor(0), blue.name());
    appSettings()->setValue(SettingsKeys::codeSyntax, QStringLiteral("#[code]"));
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("B2"));
    highlighter->setSettings(SettingsSnapshot::fromSettings());
    // The text has not changed, so the new pass is asked for. It must also take the red off "=A1",
    // not just add blue to "#B2".
    highlighter->rehighlight();
    QCOMPARE(look(editor), QStringLiteral("....bbb"));
}

// Contrast by the WCAG formula, an oracle independent of the highlighter.
static double contrast(const QColor &a, const QColor &b)
{
    // Relative luminance from 0 for black to 1 for white; each channel is made linear before it is
    // weighted.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    // The lighter colour goes on top, so the order of the arguments does not matter and the result
    // is at least 1: white and black give 1.05 / 0.05 = 21.
    return la > lb ? la / lb : lb / la;
}

void TestHighlighter::searchMarkIsReadableOnADarkPalette()
{
    QTextEdit editor;
    QPalette dark = editor.palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, QColor(Qt::black));
    // The palette is in place before the highlighter and its search text, so the mark is made for
    // the dark colours from the start. No settings are handed in, as a search mark needs none
    // here.
    editor.setPalette(dark);
    auto *highlighter = new Highlighter(&editor);
    highlighter->setSearchText(QStringLiteral("cat"));
    editor.setPlainText(QStringLiteral("a cat"));

    const QList<QTextLayout::FormatRange> ranges =
        editor.document()->firstBlock().layout()->formats();
    // Exactly one range, for "cat", which starts at index 2 of "a cat".
    QCOMPARE(ranges.size(), 1);
    const QTextCharFormat mark = ranges.first().format;
    QCOMPARE(ranges.first().start, 2);
    QVERIFY(mark.background().color() != QColor(Qt::yellow));
    // The mark takes the palette's Highlight colour.
    QCOMPARE(mark.background().color(), QColor(42, 130, 218));
    // Readable: at least the 4.5 : 1 of WCAG AA, where the light text on
    // yellow would have about 1.1 : 1.
    QVERIFY(contrast(mark.foreground().color(), mark.background().color()) >= 4.5);
    // Shows that contrast() does tell bad pairs apart: luminances of about 0.79 and 0.93 give
    // roughly 0.98 / 0.84, far below 4.5.
    QVERIFY(contrast(QColor(230, 230, 230), QColor(Qt::yellow)) < 1.5);
}

QTEST_MAIN(TestHighlighter)
#include "tst_highlighter.moc"
