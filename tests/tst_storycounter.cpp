/*
 * Checks the counts StoryCounter takes of a story against numbers worked out by hand, and then
 * against the regular expressions of CodePatterns, which must give the same. A row names a syntax,
 * codes, counted words and a text; the codes are put into the syntax to make the patterns the
 * counter is built from. Each text is counted as UTF-16 and as UTF-8. One deadline spans all the
 * counting of a row, and a row fails if it passes.
 */
#include "core/coding/codepatterns.h"
#include "core/coding/storycounter.h"
#include "core/data/matchdeadline.h"

#include <QTest>

class TestStoryCounter : public QObject
{
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
};

namespace {

QStringList split(const QString &list)
{
    // Skipping empty parts turns an empty cell into an empty list. Otherwise it would give one
    // empty code, and the syntax alone would become a pattern.
    return list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList inSyntax(const QString &syntax, const QStringList &codes)
{
    QStringList patterns;
    // replace() changes the string it is called on, so each code gets a fresh copy of the syntax:
    // =[code] with ach1 and aff1 gives =ach1 and =aff1. Order and duplicates are kept, since
    // codeCounts is compared by index.
    for (const QString &code : codes)
        patterns << QString(syntax).replace(QStringLiteral("[code]"), code);
    return patterns;
}

} // namespace

// Every count by hand: a code or counted word counts wherever it ends at a
// word boundary; the word count leaves the codes out (at each place the
// longest) and reads hyphens as blanks.
void TestStoryCounter::counts_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("onePass");
    QTest::addColumn<int>("wordCount");
    QTest::addColumn<QList<int>>("wordCounts");
    QTest::addColumn<QList<int>>("codeCounts");

    const QString equals = QStringLiteral("=[code]");
    QTest::newRow("default syntax, word before a full stop")
        << equals << "ach1 aff1"
        << "nicht"
        << "=ach1 Er kam nicht." << true << 3 << QList<int>{1} << QList<int>{1, 0};
    QTest::newRow("adjacent codes at the end")
        << equals << "ach1 pow2"
        << ""
        << "won=ach1=pow2" << true << 1 << QList<int>{} << QList<int>{1, 1};
    // The code is followed by 0 and by y, so neither place is a word boundary. The four words are
    // ach10, x, ach1y and the = between two word characters; a lone = between blanks, as in the
    // row with a blank in the syntax, adds none.
    QTest::newRow("code inside a longer code and a word")
        << equals << "ach1"
        << ""
        << "=ach10 x=ach1y" << true << 4 << QList<int>{} << QList<int>{0};
    QTest::newRow("bare code at the start and the end")
        << "[code]"
        << "ach"
        << ""
        << "ach achieve ach" << true << 1 << QList<int>{} << QList<int>{2};
    // After the closing ! a boundary exists only where a word character follows, so just the
    // middle ach1! counts. Left over are ach1, x and ach1.
    QTest::newRow("syntax ending in punctuation wants a word after it")
        << "[code]!"
        << "ach1"
        << ""
        << "ach1! ach1!x ach1!" << true << 3 << QList<int>{} << QList<int>{1};
    // #a does not count inside #aa, only at the end. The code listed twice gets its count of 1 in
    // both places.
    QTest::newRow("repeated literals, a code listed twice")
        << "#[code]"
        << "a aa a"
        << ""
        << "#aa#a" << true << 0 << QList<int>{} << QList<int>{1, 1, 1};
    // The match in aaa starts at its second letter: only the end of a counted word needs a
    // boundary, not its start.
    QTest::newRow("overlapping counted word")
        << equals << ""
        << "aa"
        << "aaa aa." << true << 2 << QList<int>{2} << QList<int>{};
    // Schön differs in letter case and schöner goes on after the n, so schön counts once. The ß is
    // a word character and keeps the second =ä1 from counting.
    QTest::newRow("non-ASCII codes and words")
        << equals << QString::fromUtf8("ä1") << QString::fromUtf8("schön")
        << QString::fromUtf8("Schön schön=ä1 schöner ü=ä1ß") << true << 6 << QList<int>{1}
        << QList<int>{1};
    QTest::newRow("counted words by a hyphen and an emoji")
        << equals << "ach1"
        << "nicht" << QString::fromUtf8("nicht-nicht\xF0\x9F\x98\x80 =ach1.") << true << 2
        << QList<int>{2} << QList<int>{1};
    QTest::newRow("escaped brackets around the code")
        << "\\[[code]\\]"
        << "ach1"
        << ""
        << "x [ach1] [ach1]y" << true << 3 << QList<int>{} << QList<int>{1};
    QTest::newRow("a blank in the syntax")
        << "= [code]"
        << "ach1"
        << ""
        << "won = ach1 and = ach1x" << true << 3 << QList<int>{} << QList<int>{1};
    // Both codes count, as =a ends at the hyphen. Leaving out only =a would let b through and make
    // two words.
    QTest::newRow("the longest code is left out")
        << equals << "a a-b"
        << ""
        << "=a-b c" << true << 1 << QList<int>{} << QList<int>{1, 1};
    // The counted word is found although the same place is left out of the word count as a code;
    // only nichts remains there.
    QTest::newRow("a code that is also a counted word")
        << "[code]"
        << "nicht"
        << "nicht"
        << "nicht nichts" << true << 1 << QList<int>{1} << QList<int>{1};
    QTest::newRow("byte-order mark at the start")
        << equals << "ach1"
        << "" << QString::fromUtf16(u"\uFEFF=ach1 x") << true << 1 << QList<int>{} << QList<int>{1};
    // The accent belongs to the word before it, so the first cafe does not end at a boundary.
    QTest::newRow("combining mark after a counted word")
        << equals << ""
        << "cafe" << QString::fromUtf16(u"cafe\u0301 cafe") << true << 2 << QList<int>{1}
        << QList<int>{};
    QTest::newRow("empty story") << equals << "ach1"
                                 << "nicht" << QString() << true << 0 << QList<int>{0}
                                 << QList<int>{0};
    QTest::newRow("no codes, no words") << equals << ""
                                        << ""
                                        << "a-b" << true << 2 << QList<int>{} << QList<int>{};
    QTest::newRow("a code that is a pattern")
        << equals << "ach\\d"
        << ""
        << "=ach1 =ach2x" << false << 1 << QList<int>{} << QList<int>{1};
    QTest::newRow("a pattern after a byte-order mark")
        << equals << "ach\\d"
        << "" << QString::fromUtf16(u"\uFEFF=ach1 x") << false << 1 << QList<int>{}
        << QList<int>{1};
    // One counted word that is a pattern is enough to rule out the single pass, even with a
    // literal code.
    QTest::newRow("a counted word that is a pattern")
        << equals << "ach1"
        << "nicht.?"
        << "nicht. =ach1" << false << 1 << QList<int>{1} << QList<int>{1};
}

void TestStoryCounter::counts()
{
    QFETCH(QString, syntax);
    QFETCH(QString, codes);
    QFETCH(QString, words);
    QFETCH(QString, text);
    QFETCH(bool, onePass);
    QFETCH(int, wordCount);
    QFETCH(QList<int>, wordCounts);
    QFETCH(QList<int>, codeCounts);

    const QStringList patterns = inSyntax(syntax, split(codes));
    const StoryCounter counter(patterns, split(words));
    QCOMPARE(counter.isOnePass(), onePass);
    const MatchDeadline deadline;
    for (const StoryCounter::Counts &counts :
         {counter.count(QStringView(text), deadline), counter.count(text.toUtf8(), deadline)}) {
        QCOMPARE(counts.words, wordCount);
        QCOMPARE(counts.countedWords, wordCounts);
        QCOMPARE(counts.codes, codeCounts);
    }

    // The regular expressions the counts stand in for agree.
    QCOMPARE(CodePatterns::countWords(text, CodePatterns::codeMatch(patterns), deadline),
             wordCount);
    // Each pattern gets an expression of its own, because codes that start at the same place must
    // all count, as =a and =a-b do in "=a-b c".
    for (int k = 0; k < patterns.size(); ++k) {
        QCOMPARE(CodePatterns::countMatchStarts(CodePatterns::codeMatch({patterns.at(k)}), text,
                                                deadline),
                 codeCounts.at(k));
    }
    QVERIFY(!deadline.hasPassed());
}

QTEST_GUILESS_MAIN(TestStoryCounter)
#include "tst_storycounter.moc"
