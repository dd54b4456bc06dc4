#include "core/coding/wordscanner.h"

#include <QTest>

class TestWordScanner : public QObject
{
    Q_OBJECT

private slots:
    void count_data();
    void count();
};

// Each count by hand: a match of \b(\S+)\b starts at a word boundary and
// ends at a later one within the same run of non-blanks.
void TestWordScanner::count_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("words");

    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("blanks only") << QStringLiteral(" \t\n ") << 0;
    QTest::newRow("one word") << QStringLiteral("word") << 1;
    QTest::newRow("words between blanks") << QStringLiteral("  He wanted  to win ") << 4;
    QTest::newRow("word and full stop") << QStringLiteral("win.") << 1;
    QTest::newRow("punctuation alone") << QStringLiteral(".. - !") << 0;
    // Boundaries before a, before -, before b and after b.
    QTest::newRow("hyphenated") << QStringLiteral("a-b") << 3;
    QTest::newRow("code mark before a word") << QStringLiteral("=ach") << 1;
    // The boundary after "yes" has none after it to end a match.
    QTest::newRow("quoted") << QStringLiteral("\"yes\"") << 1;
    QTest::newRow("underscore and digits") << QStringLiteral("_x1 42") << 2;
    QTest::newRow("no-break space separates") << QString::fromUtf16(u"a\u00a0b") << 2;
    QTest::newRow("line separator separates") << QString::fromUtf16(u"a\u2028b") << 2;
    // A combining accent is a word character.
    QTest::newRow("combining mark") << QString::fromUtf16(u"e\u0301t\u00e9") << 1;
    // Each unit of a surrogate pair is neither blank nor a word character.
    QTest::newRow("emoji alone") << QString::fromUtf16(u"\U0001F600") << 0;
    QTest::newRow("emoji between letters") << QString::fromUtf16(u"a\U0001F600b") << 3;
}

void TestWordScanner::count()
{
    QFETCH(QString, text);
    QFETCH(int, words);
    QCOMPARE(WordScanner::count(text), words);
}

QTEST_GUILESS_MAIN(TestWordScanner)
#include "tst_wordscanner.moc"
