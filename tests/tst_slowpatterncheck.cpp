/*
 * Tests that SlowPatternCheck tells patterns whose matching can blow up from harmless ones, and
 * that reaching the verdict stays cheap. Each row of the data table becomes one run, which reads
 * the processor time of its own thread before and after the check, so time spent waiting for other
 * processes is not held against it.
 */
#include "core/coding/slowpatterncheck.h"
#include "core/data/patternsearcher.h"

#include <QTest>

class TestSlowPatternCheck : public QObject
{
    Q_OBJECT

private slots:
    void flagsSlowPatterns_data();
    void flagsSlowPatterns();
};

void TestSlowPatternCheck::flagsSlowPatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("slow");

    QTest::newRow("default syntax, one code") << R"(\b(aff)\b)" << false;
    QTest::newRow("syntax with brackets") << R"(\[(aff|ach|pow)\])" << false;
    QTest::newRow("codes of several groups") << R"(\b(a1|a2|b1|b2|c1|c2)\b)" << false;
    QTest::newRow("row filter of story names") << "^story[0-9]+$" << false;
    QTest::newRow("simple repetition") << "a+b*" << false;
    // A run of a's splits in many ways: aaa is a+a+a, a+aa or aa+a. Without an x behind it, a
    // backtracking matcher may try them all.
    QTest::newRow("alternation under repetition") << "(a|aa)+x" << true;
    QTest::newRow("nested repetition and back-reference") << R"((a+)+\1$)" << true;
    QTest::newRow("nested repetition") << "(x+x+)+y" << true;
}

// Each check is bounded by a few limits of processor time, slow pattern or not.
void TestSlowPatternCheck::flagsSlowPatterns()
{
    QFETCH(QString, pattern);
    QFETCH(bool, slow);
    const int limitMs = 100;
    const double start = PatternSearcher::threadCpuSeconds();
    QCOMPARE(SlowPatternCheck(limitMs).isSlow(QRegExp(pattern)), slow);
    const double usedMs = (PatternSearcher::threadCpuSeconds() - start) * 1000;
    // With a limit of 100 ms the verdict must take less than 2000 ms.
    QVERIFY2(usedMs < 20 * limitMs, qPrintable(QString::number(usedMs)));
}

QTEST_GUILESS_MAIN(TestSlowPatternCheck)
#include "tst_slowpatterncheck.moc"
