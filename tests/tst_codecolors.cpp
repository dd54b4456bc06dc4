/*
 * Checks that a code in the response editor is drawn in a colour readable on the editor's
 * background without losing the hue of its group. A row sets the application's palette, opens a
 * session whose first group has the row's colour, and reads back the colour the text layout uses
 * at the code. The contrast is computed by helpers in this file, which are themselves tested
 * against known figures.
 */
#include "codingwindowtesting.h"
#include "core/settings/settingskeys.h"

#include <QPalette>
#include <QTextBlock>
#include <QTextLayout>
#include <QtMath>

using namespace CodingWindowTesting;

namespace {

// The relative luminance and contrast ratio as the web's accessibility
// guidelines define them, written out here apart from the program's own.
double channel(int value)
{
    const double c = value / 255.0;
    // Turns a channel value into linear light: 0x77 is 119, so c is about 0.467 and the result
    // about 0.184.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) +
           0.0722 * channel(rgb.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Results run
    // from 1 for equal colours to 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QPalette darkPalette()
{
    // Roles that are not set here keep the defaults of QPalette. Base is the one the contrast is
    // measured against.
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x31, 0x36, 0x3b));
    palette.setColor(QPalette::WindowText, QColor(0xef, 0xf0, 0xf1));
    palette.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
    palette.setColor(QPalette::Text, QColor(0xef, 0xf0, 0xf1));
    palette.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3b));
    palette.setColor(QPalette::ButtonText, QColor(0xef, 0xf0, 0xf1));
    return palette;
}

QPalette lightPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Button, QColor(0xef, 0xef, 0xef));
    palette.setColor(QPalette::ButtonText, Qt::black);
    return palette;
}

// The colour the response shows the character at in.
QColor shownColor(const ResponseEdit *edit, int position)
{
    // Reads the formats laid over the text for display, not those stored in the document. Only the
    // first block is searched, so the response must be a single paragraph.
    const QList<QTextLayout::FormatRange> ranges =
        edit->document()->firstBlock().layout()->formats();
    for (const QTextLayout::FormatRange &range : ranges) {
        // A range covers start up to but not including start + length; one that sets no foreground
        // is passed over.
        if (range.start <= position && position < range.start + range.length &&
            range.format.hasProperty(QTextFormat::ForegroundBrush))
            return range.format.foreground().color();
    }
    // An invalid colour means that the character has no colour of its own.
    return QColor();
}

} // namespace

class TestCodeColors : public QObject
{
    Q_OBJECT

private slots:
    void contrastOracle();
    void codesAreReadableOnThePalette_data();
    void codesAreReadableOnThePalette();
};

// Figures the guidelines give: black on white 21:1, #777777 on white 4.48:1.
void TestCodeColors::contrastOracle()
{
    // Scaled by 100 and rounded, to compare two decimals as whole numbers.
    QCOMPARE(qRound(contrast(Qt::black, Qt::white) * 100), 2100);
    QCOMPARE(qRound(contrast(QColor(0x77, 0x77, 0x77), Qt::white) * 100), 448);
}

void TestCodeColors::codesAreReadableOnThePalette_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("color");
    // True where the colour already reaches 4.5:1 on the palette's Base and so must be shown
    // unchanged.
    QTest::addColumn<bool>("kept");
    // The sample data's blue, green and red, and colours a scorer may pick.
    QTest::newRow("light, blue") << lightPalette() << "#1f6fd1" << true;
    // About 4.3:1 on white, just short of the limit, so it has to be changed.
    QTest::newRow("light, green") << lightPalette() << "#2e8b3d" << false;
    QTest::newRow("light, red") << lightPalette() << "#d0312d" << true;
    QTest::newRow("light, yellow") << lightPalette() << "#ffd700" << false;
    QTest::newRow("light, cyan") << lightPalette() << "#00ffff" << false;
    QTest::newRow("dark, blue") << darkPalette() << "#1f6fd1" << false;
    QTest::newRow("dark, green") << darkPalette() << "#2e8b3d" << false;
    QTest::newRow("dark, red") << darkPalette() << "#d0312d" << false;
    QTest::newRow("dark, navy") << darkPalette() << "#000080" << false;
    // About 10.8:1 on the dark Base, while the same yellow has only about 1.4:1 on white.
    QTest::newRow("dark, yellow") << darkPalette() << "#ffd700" << true;
}

// In the response editor, a code keeps its group's hue and at least 4.5:1
// against the editor's background; a colour that has that contrast stays.
void TestCodeColors::codesAreReadableOnThePalette()
{
    QFETCH(QPalette, palette);
    QFETCH(QString, color);
    QFETCH(bool, kept);
    // The palette is shared by the whole application. It is set before the session opens and put
    // back after the inner block has closed it.
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    {
        // The colour only applies to legal codes, so ach1 is entered in the same group.
        Session session({{SettingsKeys::legalCodes(0).key, QStringLiteral("ach1")},
                         {SettingsKeys::codeColor(0).key, color}});
        const QString response = QStringLiteral("He won =ach1 at last");
        session.drop(
            {session.dataFile(QStringLiteral("a.dat"),
                              {row(QStringLiteral("1"), QStringLiteral("story1"), response)})});
        session.clickSubject(0);
        ResponseEdit *edit = session.responseEdit();
        QCOMPARE(edit->toPlainText(), response);
        const QColor background = edit->palette().color(QPalette::Base);
        // Makes sure that the contrast is measured against the row's palette and not against one
        // the editor brought along.
        QCOMPARE(background, palette.color(QPalette::Base));
        const QColor shown = shownColor(edit, int(response.indexOf(QLatin1Char('='))));
        QVERIFY(shown.isValid());
        const QColor group(color);
        QVERIFY2(contrast(shown, background) >= 4.5,
                 qPrintable(shown.name() + QLatin1Char(' ') +
                            QString::number(contrast(shown, background))));
        // Two degrees of leeway, since a colour made lighter or darker is rounded to whole channel
        // steps.
        QVERIFY2(qAbs(shown.toHsl().hslHue() - group.toHsl().hslHue()) <= 2,
                 qPrintable(shown.name()));
        // Works both ways: a readable colour must not be touched, and an unreadable one must
        // differ.
        QCOMPARE(shown == group, kept);
        // The words around the code keep the editor's text colour.
        QVERIFY(!shownColor(edit, 0).isValid());
    }
    QApplication::setPalette(before);
}

QTEST_MAIN(TestCodeColors)
#include "tst_codecolors.moc"
