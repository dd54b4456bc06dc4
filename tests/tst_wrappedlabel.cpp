/*
 * Sets up a WrappedLabel and a plain QLabel in the same way and requires equal heights from both
 * after each change. The plain label is the reference, so no height is written down here and the
 * result does not depend on the machine's fonts. A change has to reach both labels before the next
 * comparison, and the changes add up from one comparison to the next.
 */
#include "gui/mainwindow/wrappedlabel.h"

#include <QFont>
#include <QTest>

// The heights a wrapping label keeps are the ones a plain label works out,
// also after its text, font or margins change.
class TestWrappedLabel : public QObject
{
    Q_OBJECT

private slots:
    void heightsAreThoseOfAPlainLabel_data();
    void heightsAreThoseOfAPlainLabel();
};

namespace {

const QString richText = QStringLiteral(
    "<html><body><p>After copying you can paste the text into any text editor for tasks like "
    "spell-checking.</p><p><span style=\" color:#ff0000;\">Please take care not to break the "
    "formatting.</span></p></body></html>");
const QString plainText =
    QStringLiteral("Scores for analysis in R or SPSS: every story counted, missing stories left "
                   "empty, sums per subject corrected for story length.");

void wrapText(QLabel &label, const QString &text, Qt::TextFormat format)
{
    label.setTextFormat(format);
    label.setWordWrap(true);
    label.setText(text);
}

QList<int> heights(const QLabel &label)
{
    QList<int> found;
    // 120 and 40 come back after other widths, so a height kept for one width but given out for
    // another shows up.
    for (const int width : {40, 120, 300, 120, 800, 40})
        found.append(label.heightForWidth(width));
    return found;
}

} // namespace

void TestWrappedLabel::heightsAreThoseOfAPlainLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::TextFormat>("format");
    QTest::newRow("rich text") << richText << Qt::RichText;
    QTest::newRow("plain text") << plainText << Qt::PlainText;
}

void TestWrappedLabel::heightsAreThoseOfAPlainLabel()
{
    QFETCH(QString, text);
    QFETCH(Qt::TextFormat, format);
    WrappedLabel wrapped;
    QLabel plain;
    wrapText(wrapped, text, format);
    wrapText(plain, text, format);
    QCOMPARE(heights(wrapped), heights(plain));
    // Equal lists alone could hold one constant height; the text must really wrap.
    QVERIFY(wrapped.heightForWidth(40) > wrapped.heightForWidth(800));

    wrapText(wrapped, text + QLatin1Char(' ') + text, format);
    wrapText(plain, text + QLatin1Char(' ') + text, format);
    QCOMPARE(heights(wrapped), heights(plain));

    QFont large = wrapped.font();
    large.setPixelSize(40);
    wrapped.setFont(large);
    plain.setFont(large);
    QCOMPARE(heights(wrapped), heights(plain));

    wrapped.setMargin(15);
    plain.setMargin(15);
    wrapped.setContentsMargins(3, 9, 3, 9);
    plain.setContentsMargins(3, 9, 3, 9);
    QCOMPARE(heights(wrapped), heights(plain));

    wrapped.setWordWrap(false);
    plain.setWordWrap(false);
    QCOMPARE(heights(wrapped), heights(plain));
}

// QLabel is a widget and needs the QApplication that QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(TestWrappedLabel)
#include "tst_wrappedlabel.moc"
