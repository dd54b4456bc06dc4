/*
 * Checks where SentenceSplitter cuts a text into sentences when scoring codes may follow an end
 * mark. Each data row gives a text, the legal codes and the expected sentences; split() turns the
 * returned spans back into strings and compares the lists.
 */
#include "core/coding/sentencesplitter.h"
#include "core/data/matchdeadline.h"

#include <QTest>

class TestSentenceSplitter : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
};

// Sentences are given as their texts, so each row reads as the scorer sees it.
void TestSentenceSplitter::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("sentences");

    const QStringList codes = {QStringLiteral("=ach1"), QStringLiteral("=aff1")};
    QTest::newRow("empty") << QString() << codes << QStringList();
    QTest::newRow("blank") << QStringLiteral("  \t ") << codes << QStringList();
    QTest::newRow("no end mark") << QStringLiteral("he wins =ach1") << codes
                                 << QStringList{QStringLiteral("he wins =ach1")};
    // The blank between two sentences belongs to the second one, so the first ends right after its
    // mark.
    QTest::newRow("two sentences")
        << QStringLiteral("He wins. She cries!") << codes
        << QStringList{QStringLiteral("He wins."), QStringLiteral(" She cries!")};
    // Legal codes that follow the full stop are drawn into the sentence before it, and the cut
    // comes after the last of them.
    QTest::newRow("codes after the full stop belong before it")
        << QStringLiteral("He wins. =ach1 =aff1 She cries.") << codes
        << QStringList{QStringLiteral("He wins. =ach1 =aff1"), QStringLiteral(" She cries.")};
    QTest::newRow("a run of end marks")
        << QStringLiteral("Really?! Yes...") << codes
        << QStringList{QStringLiteral("Really?!"), QStringLiteral(" Yes...")};
    // The point in 3.50 is followed by a digit, not by a blank or the end of the text.
    QTest::newRow("a point inside a word ends nothing")
        << QStringLiteral("It cost 3.50 dollars.") << codes
        << QStringList{QStringLiteral("It cost 3.50 dollars.")};
    QTest::newRow("abbreviations end a sentence")
        << QStringLiteral("Dr. Smith came.") << codes
        << QStringList{QStringLiteral("Dr."), QStringLiteral(" Smith came.")};
    // Only codes from the list are drawn back. =ach9 is not in it, so the cut stays at the full
    // stop.
    QTest::newRow("an unknown code after the end starts the next sentence")
        << QStringLiteral("He wins. =ach9 again.") << codes
        << QStringList{QStringLiteral("He wins."), QStringLiteral(" =ach9 again.")};
    QTest::newRow("no legal codes")
        << QStringLiteral("He wins. =ach1 again.") << QStringList()
        << QStringList{QStringLiteral("He wins."), QStringLiteral(" =ach1 again.")};
    QTest::newRow("trailing blanks make no sentence")
        << QStringLiteral("Done.   ") << codes << QStringList{QStringLiteral("Done.")};
    // What counts as a code depends on the list alone, not on a leading equals sign.
    QTest::newRow("another code syntax")
        << QStringLiteral("Won. #ach1 Lost.") << QStringList{QStringLiteral("#ach1")}
        << QStringList{QStringLiteral("Won. #ach1"), QStringLiteral(" Lost.")};
}

void TestSentenceSplitter::split()
{
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, sentences);

    QStringList found;
    const MatchDeadline deadline;
    for (const SentenceSpan &span : SentenceSplitter(codes).split(text, deadline))
        found.append(text.mid(span.start, span.end - span.start));
    QCOMPARE(found, sentences);
}

QTEST_GUILESS_MAIN(TestSentenceSplitter)
#include "tst_sentencesplitter.moc"
