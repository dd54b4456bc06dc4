/*
 * Checks which codes in a text are reported as unknown, as repeated within a sentence or as
 * repeated across two neighbouring sentences. A CodeScheme is made from a syntax and the code
 * groups, a CodeChecker joins it with a sentence rule, and check() turns a text into findings in
 * text order. Most cases are table rows that compare findings as short lines. Further tests cover
 * positions, syntaxes that cannot be used, stored rule names and a pattern that matches empty
 * text.
 */
#include "core/coding/codechecker.h"
#include "core/data/matchdeadline.h"

#include <QTest>

// Findings are written "kind sentence code", so each row reads as the command
// line prints them.
class TestCodeChecker : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void findingsCarryTheirPlace();
    void unusableSyntaxChecksNothing_data();
    void unusableSyntaxChecksNothing();
    void ruleSettingValues();
    void syntaxThatMatchesNothingEnds();
};

namespace {

// One string for each group, its codes separated by blanks. =ach1 and =ach2 therefore repeat each
// other, while =pow1 can only repeat itself.
const QStringList motives = {QStringLiteral("aff1 aff2"), QStringLiteral("ach1 ach2"),
                             QStringLiteral("pow1")};

// Leaves out position and length, which findingsCarryTheirPlace() checks. The code is filled in
// last, so a percent sign in it could not be taken for a placeholder.
QStringList described(const QList<CodeFinding> &findings)
{
    QStringList lines;
    for (const CodeFinding &finding : findings) {
        lines.append(QStringLiteral("%1 %2 %3")
                         .arg(CodeChecker::kindName(finding.kind))
                         .arg(finding.sentence)
                         .arg(finding.code));
    }
    return lines;
}

} // namespace

// Sentences are numbered from 1. A known code is compared with the known code just before it, not
// with all earlier codes of the sentence; several rows below depend on this.
void TestCodeChecker::check_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<SentenceRule>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("findings");

    const QString equals = QStringLiteral("=[code]");
    const auto once = SentenceRule::OncePerSentence;
    const auto second = SentenceRule::SecondSentence;

    QTest::newRow("one code of a group per sentence")
        << equals << once << QStringLiteral("He wins =ach1. She laughs =aff1.") << QStringList();
    QTest::newRow("a group twice in a sentence")
        << equals << once << QStringLiteral("He wins =ach1 and wins =ach2.")
        << QStringList{QStringLiteral("repeated-in-sentence 1 =ach2")};
    // The second is compared with the first and the third with the second, which gives two
    // findings and not one.
    QTest::newRow("three times: the second and the third")
        << equals << once << QStringLiteral("=pow1 =pow1 =pow1.")
        << QStringList{QStringLiteral("repeated-in-sentence 1 =pow1"),
                       QStringLiteral("repeated-in-sentence 1 =pow1")};
    // The code before =ach2 is =aff1, so the earlier =ach1 no longer counts.
    QTest::newRow("another group's code between")
        << equals << once << QStringLiteral("He wins =ach1 =aff1 and wins =ach2.") << QStringList();
    // Both codes stand between the full stop and the next word, and the finding names sentence 1.
    QTest::newRow("codes after the full stop belong to the sentence before")
        << equals << once << QStringLiteral("He wins. =ach1 =ach2 She cries.")
        << QStringList{QStringLiteral("repeated-in-sentence 1 =ach2")};
    // =ach2 follows =ach1 and is reported; the last =ach1 follows =aff1 and passes.
    QTest::newRow("a text without end marks is one sentence")
        << equals << once << QStringLiteral("he wins =ach1 he wins =ach2 =aff1 =ach1")
        << QStringList{QStringLiteral("repeated-in-sentence 1 =ach2")};
    // =aff1 belongs to the first sentence and =aff2 to the second, so neither repeats the other.
    QTest::newRow("a ?! run ends one sentence")
        << equals << once << QStringLiteral("Really?! =aff1 Yes =aff2!") << QStringList();
    QTest::newRow("no rule checks no repeats")
        << equals << SentenceRule::None << QStringLiteral("He wins =ach1 and =ach2. Won =ach1.")
        << QStringList();
    QTest::newRow("consecutive sentences pass once per sentence")
        << equals << once << QStringLiteral("He wins =ach1. She wins =ach2.") << QStringList();
    // The same text as in the row above: only this rule compares the first code of a sentence with
    // the last one of the sentence before.
    QTest::newRow("consecutive sentences under the second-sentence rule")
        << equals << second << QStringLiteral("He wins =ach1. She wins =ach2.")
        << QStringList{QStringLiteral("consecutive-sentences 2 =ach2")};
    // The neighbours are =ach1 and =aff1, then =aff1 and =ach2, and neither pair shares a group.
    QTest::newRow("another group between consecutive sentences")
        << equals << second << QStringLiteral("He wins =ach1. She =aff1 wins =ach2.")
        << QStringList();
    // "Rain." is sentence 2, so the two codes stand in sentences 1 and 3, which are not
    // neighbours.
    QTest::newRow("a sentence without codes between")
        << equals << second << QStringLiteral("He wins =ach1. Rain. She wins =ach2.")
        << QStringList();
    QTest::newRow("the second-sentence rule checks repeats too")
        << equals << second << QStringLiteral("Won =ach1 =ach2.")
        << QStringList{QStringLiteral("repeated-in-sentence 1 =ach2")};
    // Were "Dr." the end of a sentence, the finding would be consecutive-sentences 2.
    QTest::newRow("an abbreviation ends no sentence")
        << equals << second << QStringLiteral("Dr. =ach1 Smith wins =ach2.")
        << QStringList{QStringLiteral("repeated-in-sentence 1 =ach2")};
    // The first sentence runs up to "too.", so the second =ach1 is a repeat; =ach2 stands alone in
    // the next sentence.
    QTest::newRow("a repeat after abbreviations")
        << equals << once
        << QStringLiteral("Dr. Smith won =ach1 and Dr. Jones won =ach1 too. Mr. and Mrs. Brown "
                          "left =ach2.")
        << QStringList{QStringLiteral("repeated-in-sentence 1 =ach1")};
    // The quote mark goes with the full stop before it. If it hid the end of the sentence, =ach2
    // would be reported as a repeat of =ach1.
    QTest::newRow("a closing quote ends the sentence")
        << equals << once << QStringLiteral("He said \"I will win =ach1.\" Then he won =ach2.")
        << QStringList();
    // The first =ach1 is known. The others fail because the code is in no group, because a letter
    // follows the code, and because case matters.
    QTest::newRow("unknown codes")
        << equals << once << QStringLiteral("I will win =ach1 =ach9 =ach1x =Ach1")
        << QStringList{QStringLiteral("unknown-code 1 =ach9"),
                       QStringLiteral("unknown-code 1 =ach1x"),
                       QStringLiteral("unknown-code 1 =Ach1")};
    // =ach9 is reported but then passed over, so =ach2 is still compared with =ach1.
    QTest::newRow("an unknown code is no other group between")
        << equals << once << QStringLiteral("Won =ach1 =ach9 =ach2.")
        << QStringList{QStringLiteral("unknown-code 1 =ach9"),
                       QStringLiteral("repeated-in-sentence 1 =ach2")};
    QTest::newRow("an unknown code in the second sentence")
        << equals << once << QStringLiteral("Won. Lost =x1.")
        << QStringList{QStringLiteral("unknown-code 2 =x1")};
    // #ach2 is compared with #ach1 across the full stop, and the next #ach1 with #ach2 inside
    // sentence 2. The final =ach1 is not written in this syntax and is ignored.
    QTest::newRow("a syntax before the code")
        << QStringLiteral("#[code]") << second
        << QStringLiteral("Won #ach1. Won #ach2 #ach1 =ach1.")
        << QStringList{QStringLiteral("consecutive-sentences 2 #ach2"),
                       QStringLiteral("repeated-in-sentence 2 #ach1")};
    // The exclamation mark of ach1! is part of the code and also ends sentence 1, which puts ach9!
    // into sentence 2.
    QTest::newRow("a syntax ending in punctuation")
        << QStringLiteral("[code]!") << once << QStringLiteral("He won ach1! and ach9! then")
        << QStringList{QStringLiteral("unknown-code 2 ach9!")};
    QTest::newRow("no codes at all") << equals << second << QString() << QStringList();
}

void TestCodeChecker::check()
{
    QFETCH(QString, syntax);
    QFETCH(SentenceRule, rule);
    QFETCH(QString, text);
    QFETCH(QStringList, findings);

    const CodeScheme scheme(syntax, motives);
    // A scheme that is not usable yields no findings, so without this check the rows that expect
    // none could pass for the wrong reason.
    QVERIFY(scheme.isUsable());
    const MatchDeadline deadline;
    QCOMPARE(described(CodeChecker(scheme, rule).check(text, deadline)), findings);
}

void TestCodeChecker::findingsCarryTheirPlace()
{
    const QString text = QStringLiteral("A =ach1 =ach2 =zz");
    const MatchDeadline deadline;
    const QList<CodeFinding> findings =
        CodeChecker(CodeScheme(QStringLiteral("=[code]"), motives), SentenceRule::OncePerSentence)
            .check(text, deadline);
    // Comes first because at() needs both entries to exist. Positions count from 0 and include the
    // equals sign: =ach1 starts at 2, =ach2 at 8 and =zz at 14.
    QCOMPARE(findings.size(), 2);
    QCOMPARE(findings.at(0).position, 8);
    QCOMPARE(findings.at(0).length, 5);
    QCOMPARE(findings.at(1).kind, CodeFinding::Kind::UnknownCode);
    QCOMPARE(findings.at(1).position, 14);
    QCOMPARE(findings.at(1).length, 3);
}

void TestCodeChecker::unusableSyntaxChecksNothing_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::newRow("no [code]") << QStringLiteral("=code");
    QTest::newRow("empty") << QString();
    QTest::newRow("not a pattern") << QStringLiteral("=([code]");
}

void TestCodeChecker::unusableSyntaxChecksNothing()
{
    QFETCH(QString, syntax);
    const CodeScheme scheme(syntax, motives);
    QVERIFY(!scheme.isUsable());
    QVERIFY(scheme.problem().contains(QStringLiteral("code syntax")));
    const MatchDeadline deadline;
    // With a working syntax this text would hold a repeat and an unknown code. It also contains a
    // broken syntax literally, which must not be matched as plain text either.
    QVERIFY(CodeChecker(scheme, SentenceRule::SecondSentence)
                .check(QStringLiteral("=ach1 =ach1 =x9. ([code]"), deadline)
                .isEmpty());
    QVERIFY(scheme.codes().isEmpty());
}

void TestCodeChecker::ruleSettingValues()
{
    QCOMPARE(SentenceRules::fromSettingsValue(QStringLiteral("none")), SentenceRule::None);
    QCOMPARE(SentenceRules::fromSettingsValue(QStringLiteral("secondSentence")),
             SentenceRule::SecondSentence);
    QCOMPARE(SentenceRules::fromSettingsValue(QStringLiteral("oncePerSentence")),
             SentenceRule::OncePerSentence);
    // Stored names are case-sensitive, and a value that is not recognised falls back to
    // OncePerSentence.
    QCOMPARE(SentenceRules::fromSettingsValue(QStringLiteral("SecondSentence")),
             SentenceRule::OncePerSentence);
    QCOMPARE(SentenceRules::settingsValue(SentenceRule::SecondSentence),
             QStringLiteral("secondSentence"));
}

// A syntax whose pattern also matches the empty text finds its codes and no
// empty ones, and the search comes to an end.
void TestCodeChecker::syntaxThatMatchesNothingEnds()
{
    // The question mark lets the pattern match nothing at every position, so the search has to
    // step forward after an empty match.
    const CodeScheme scheme(QStringLiteral("(=[code])?"), motives);
    QVERIFY(scheme.isUsable());
    const QString text = QString(QStringLiteral("He wins =ach1 =ach1. ")).repeated(200);
    const MatchDeadline deadline;
    const QList<CodeFinding> findings =
        CodeChecker(scheme, SentenceRule::OncePerSentence).check(text, deadline);
    // Each of the 200 sentences holds =ach1 twice, and only the second one is a finding.
    QCOMPARE(findings.size(), 200);
    QCOMPARE(findings.first().code, QStringLiteral("=ach1"));
    QCOMPARE(findings.first().kind, CodeFinding::Kind::RepeatedInSentence);
}

QTEST_GUILESS_MAIN(TestCodeChecker)
#include "tst_codechecker.moc"
