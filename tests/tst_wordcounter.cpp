/*
 * Checks both counting methods of WordCounter against one table of texts. Each row of count_data()
 * holds a text with its expected number for either method, and count() runs both over it.
 * blankedOut() feeds its result back into the reader's count, so blanked spans must neither add a
 * word nor join two.
 */
#include "core/coding/wordcounter.h"

#include <QTest>

class TestWordCounter : public QObject
{
    Q_OBJECT

private slots:
    void count_data();
    void count();
    void blankedOut();
};

// The words a reader counts, and the runs of letters, counted by hand.
void TestWordCounter::count_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("reader");
    QTest::addColumn<int>("letterRuns");

    QTest::newRow("empty") << QString() << 0 << 0;
    // Reader: I, don't, know, it's, O'Brien's, car. Letter runs break at each apostrophe: I, don,
    // t, know, it, s, O, Brien, s, car.
    QTest::newRow("contractions and a name")
        << QStringLiteral("I don't know, it's O'Brien's car.") << 6 << 10;
    QTest::newRow("curly apostrophes")
        << QStringLiteral("I don’t know, it’s O’Brien’s car.") << 6 << 10;
    // Each number is one word to a reader, separators included, but holds no letter run, hence 7
    // and 5.
    QTest::newRow("numbers") << QStringLiteral("She paid 3,000 dollars and 3.5 cents.") << 7 << 5;
    QTest::newRow("abbreviations")
        << QStringLiteral("e.g. a.m. z.B. d.h. U.S.A. Dr. usw.") << 7 << 13;
    QTest::newRow("initials stay words") << QStringLiteral("Hans A. Müller") << 3 << 3;
    QTest::newRow("hyphen separates") << QStringLiteral("a well-known two-thirds") << 5 << 5;
    QTest::newRow("punctuation is no word") << QStringLiteral("... — !! ( ) - ?") << 0 << 0;
    QTest::newRow("emoji are no words") << QStringLiteral("We won 😀 🎉! 👍🏽") << 2 << 2;
    QTest::newRow("accents, composed and not")
        << QStringLiteral("naïve café cafe\u0301 Müller's") << 4 << 5;
    QTest::newRow("ordinals and digits") << QStringLiteral("der 2. Weltkrieg, 3rd place") << 5 << 4;
    QTest::newRow("Chinese: one word per character")
        << QStringLiteral("朋友们一起庆祝她的成功。") << 11 << 11;
    QTest::newRow("Japanese") << QStringLiteral("カタカナとひらがな漢字。") << 8 << 8;
    QTest::newRow("blanks of every kind") << QStringLiteral(" one\ttwo\u00a0three\n") << 3 << 3;
}

void TestWordCounter::count()
{
    QFETCH(QString, text);
    QFETCH(int, reader);
    QFETCH(int, letterRuns);

    QCOMPARE(WordCounter(WordCountMethod::Reader).count(text), reader);
    QCOMPARE(WordCounter(WordCountMethod::LetterRuns).count(text), letterRuns);
}

void TestWordCounter::blankedOut()
{
    const QString text = QStringLiteral("He won=ach1 again =aff2.");
    // Pairs of start and length: 6 to 10 is "=ach1", 18 to 22 is "=aff2". Each character becomes
    // one blank, so later positions stay valid.
    const QString blanked = WordCounter::blankedOut(text, {{6, 5}, {18, 5}});
    QCOMPARE(blanked, QStringLiteral("He won      again      ."));
    QCOMPARE(WordCounter(WordCountMethod::Reader).count(blanked), 3);
}

QTEST_GUILESS_MAIN(TestWordCounter)
#include "tst_wordcounter.moc"
