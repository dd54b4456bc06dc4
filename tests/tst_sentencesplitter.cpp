/*
 * Checks where SentenceSplitter cuts a text, given a list of legal codes and, in one test, added
 * abbreviations. Qt Test runs split and readersSentences once for each row of the table with the
 * same name and the ending _data. The first table compares the sentence texts, so it also fixes
 * which side of a cut blanks and codes fall on. The second compares just the number of sentences,
 * over a wider range of languages and punctuation.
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
    void readersSentences_data();
    void readersSentences();
    void addedAbbreviations();
};

// Sentences are given as their texts, so each row reads as the scorer sees it.
void TestSentenceSplitter::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("sentences");

    // Codes outside this list count as plain text, which the row with =ach9 relies on.
    const QStringList codes = {QStringLiteral("=ach1"), QStringLiteral("=aff1")};
    // Empty and blank texts give an empty list, not a list with one empty sentence.
    QTest::newRow("empty") << QString() << codes << QStringList();
    QTest::newRow("blank") << QStringLiteral("  \t ") << codes << QStringList();
    QTest::newRow("no end mark") << QStringLiteral("he wins =ach1") << codes
                                 << QStringList{QStringLiteral("he wins =ach1")};
    // The blank after the full stop goes to the start of the next sentence, so the cut lies
    // directly behind the end mark.
    QTest::newRow("two sentences")
        << QStringLiteral("He wins. She cries!") << codes
        << QStringList{QStringLiteral("He wins."), QStringLiteral(" She cries!")};
    // Both codes are legal, so the cut moves from the full stop to behind =aff1. The blank before
    // "She" still opens the next sentence.
    QTest::newRow("codes after the full stop belong before it")
        << QStringLiteral("He wins. =ach1 =aff1 She cries.") << codes
        << QStringList{QStringLiteral("He wins. =ach1 =aff1"), QStringLiteral(" She cries.")};
    QTest::newRow("a run of end marks")
        << QStringLiteral("Really?! Yes...") << codes
        << QStringList{QStringLiteral("Really?!"), QStringLiteral(" Yes...")};
    QTest::newRow("a point inside a word ends nothing")
        << QStringLiteral("It cost 3.50 dollars.") << codes
        << QStringList{QStringLiteral("It cost 3.50 dollars.")};
    QTest::newRow("an abbreviation ends no sentence")
        << QStringLiteral("Dr. Smith came.") << codes
        << QStringList{QStringLiteral("Dr. Smith came.")};
    // As =ach9 is not legal, the cut stays at the full stop and the code travels with the text
    // behind it.
    QTest::newRow("an unknown code after the end starts the next sentence")
        << QStringLiteral("He wins. =ach9 again.") << codes
        << QStringList{QStringLiteral("He wins."), QStringLiteral(" =ach9 again.")};
    // The same =ach1 that is drawn to the sentence before it in an earlier row is plain text here,
    // as the list is empty.
    QTest::newRow("no legal codes")
        << QStringLiteral("He wins. =ach1 again.") << QStringList()
        << QStringList{QStringLiteral("He wins."), QStringLiteral(" =ach1 again.")};
    // The three blanks lie in no span: the sentence ends at 5, though the text has 8 characters.
    QTest::newRow("trailing blanks make no sentence")
        << QStringLiteral("Done.   ") << codes << QStringList{QStringLiteral("Done.")};
    // Codes are recognised as the list spells them, not by a fixed leading sign.
    QTest::newRow("another code syntax")
        << QStringLiteral("Won. #ach1 Lost.") << QStringList{QStringLiteral("#ach1")}
        << QStringList{QStringLiteral("Won. #ach1"), QStringLiteral(" Lost.")};
}

// The sentences a reader counts, counted by hand.
void TestSentenceSplitter::readersSentences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sentences");

    QTest::newRow("abbreviation") << QStringLiteral("Dr. Smith came home. He slept.") << 2;
    QTest::newRow("abbreviations in a row") << QStringLiteral("Mr. and Mrs. Brown left.") << 1;
    // Five abbreviations cut nothing, whether a capital, a small letter or a digit follows. The
    // cuts come after "mit." and "er.".
    QTest::newRow("abbreviations, German")
        << QStringLiteral("Er kam ca. um 8 Uhr, z.B. mit Prof. Weber bzw. Nr. 5 mit. Dann ging er.")
        << 2;
    QTest::newRow("abbreviations with blanks inside")
        << QStringLiteral("Das ist z. B. gut. Ja.") << 2;
    // Small letters do not hide an abbreviation: dr., prof. and d.h. cut nothing, so "lacht." and
    // "nicht." are the two ends.
    QTest::newRow("abbreviations, lower case")
        << QStringLiteral("frau dr. braun lacht. prof. grausam d.h. der chef nicht.") << 2;
    QTest::newRow("initials") << QStringLiteral("Hans A. Müller kam. Er blieb.") << 2;
    QTest::newRow("runs of initials")
        << QStringLiteral("He won e.g. a car at 5 a.m. today. Yes.") << 2;
    // A single capital before a point is taken as an initial in "Hans A. Müller", but "I" has to
    // end its sentence.
    QTest::newRow("I ends a sentence") << QStringLiteral("So did I. Then we left.") << 2;
    // In this row and the next a number with a point stands before a capital. The capital cannot
    // tell them apart, yet "2." must not cut and "2015." must.
    QTest::newRow("ordinal before a word")
        << QStringLiteral("Der 2. Weltkrieg endete. Dann kam Frieden.") << 2;
    QTest::newRow("a year ends a sentence") << QStringLiteral("Es war 2015. Dann zog er weg.") << 2;
    QTest::newRow("lower case after a full stop")
        << QStringLiteral("er kam. sie ging! wer? ich.") << 4;
    // Unlike the plain full stops in the row above, an ellipsis before a small letter does not
    // cut. Before a capital, two rows on, it does.
    QTest::newRow("ellipsis before a lower-case word")
        << QStringLiteral("He waited... and waited.") << 1;
    QTest::newRow("ellipsis character before a lower-case word")
        << QStringLiteral("Er wartete… und wartete.") << 1;
    QTest::newRow("ellipsis before a capital") << QStringLiteral("He waited... Then he left.") << 2;
    // The question mark decides, not the ellipsis in front of it, so the cut comes although a
    // small letter follows.
    QTest::newRow("question after an ellipsis") << QStringLiteral("was nun…? und dann.") << 2;
    QTest::newRow("closing quote belongs to its sentence")
        << QStringLiteral("He said \"I will win.\" Then he left.") << 2;
    QTest::newRow("German quotes") << QStringLiteral("Sie rief: „Komm!“ Er kam. »Gut.« Ende.") << 4;
    QTest::newRow("curly quotes") << QStringLiteral("“We won!” ‘Yes.’ He agreed.") << 3;
    QTest::newRow("closing bracket") << QStringLiteral("(He left.) Then she came.") << 2;
    // The marks in "(wer weiß?)" and "(!)" stand inside a running sentence. A bracket holding a
    // whole sentence, as in the row above, does end one.
    QTest::newRow("an aside in brackets ends nothing")
        << QStringLiteral("Sie war (wer weiß?) nicht da, er nie(!) auch. Gut.") << 2;
    // There are no blanks to go by, and the last piece has no end mark but still counts: three
    // marks and 是的 make 4.
    QTest::newRow("Chinese") << QStringLiteral("他赢了。他很高兴！真的吗？是的") << 4;
    QTest::newRow("Chinese with closing quote")
        << QStringLiteral("他说：「我赢了。」她笑了。") << 2;
    QTest::newRow("code after the stop") << QStringLiteral("He won. =ach1 She lost.") << 2;
    // The bracket holds a code and no word, so it adds no sentence of its own.
    QTest::newRow("code in brackets after the last stop")
        << QStringLiteral("The sky was blue. (=aff1)") << 1;
    QTest::newRow("code in brackets between sentences")
        << QStringLiteral("The sky was blue. (=aff1) She smiled.") << 2;
    QTest::newRow("a piece without words") << QStringLiteral("He won. !!! - She lost.") << 2;
    QTest::newRow("a piece without words at the start") << QStringLiteral("... he won. Yes.") << 2;
    // The emoji after either end mark have no words and add nothing, which leaves "We won!" and
    // "Great day.".
    QTest::newRow("emoji") << QStringLiteral("We won! 😀 🎉 Great day. 👍") << 2;
    QTest::newRow("a number with a point") << QStringLiteral("It cost 3.50 dollars. Cheap.") << 2;
    // A text with no words gives one sentence as long as it is not blank; blank texts give none,
    // as split_data checks.
    QTest::newRow("no words at all") << QStringLiteral("=aff1 ...") << 1;
}

void TestSentenceSplitter::readersSentences()
{
    QFETCH(QString, text);
    QFETCH(int, sentences);

    const MatchDeadline deadline;
    const SentenceSplitter splitter({QStringLiteral("=ach1"), QStringLiteral("=aff1")});
    QCOMPARE(splitter.split(text, deadline).size(), sentences);
}

void TestSentenceSplitter::addedAbbreviations()
{
    const MatchDeadline deadline;
    const QString text = QStringLiteral("Sie kam mit Dipl.-Ing. Weber. Er nicht. Sie sah Bd. 2.");
    // Without additions the points of "Ing." and "Bd." cut as well: "Sie kam mit Dipl.-Ing.",
    // "Weber.", "Er nicht.", "Sie sah Bd." and "2." make 5.
    QCOMPARE(SentenceSplitter({}).split(text, deadline).size(), 5);
    // With or without the final full stop, in any case.
    QCOMPARE(SentenceSplitter({}, Abbreviations({QStringLiteral("ING."), QStringLiteral("bd")}))
                 .split(text, deadline)
                 .size(),
             3);
}

void TestSentenceSplitter::split()
{
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, sentences);

    QStringList found;
    const MatchDeadline deadline;
    // A span holds positions in text, with end exclusive, so "He wins." runs from 0 to 8 and its
    // length is the difference.
    for (const SentenceSpan &span : SentenceSplitter(codes).split(text, deadline))
        found.append(text.mid(span.start, span.end - span.start));
    QCOMPARE(found, sentences);
}

QTEST_GUILESS_MAIN(TestSentenceSplitter)
#include "tst_sentencesplitter.moc"
