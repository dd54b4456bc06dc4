#include "core/data/matchdeadline.h"
#include "matchlimittesting.h"

#include <QTest>
#include <QThread>

// The deadline searches as QRegExp does, stops waiting for a search that
// runs past it, and counts processor time rather than the clock's.
class TestMatchDeadline : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void searchFindsWhatQRegExpFinds_data();
    void searchFindsWhatQRegExpFinds();
    void slowSearchIsGivenUpWhileItRuns();
    void timeWithoutWorkIsNoSlowStory();
    void searchesThatCanTakeLong_data();
    void searchesThatCanTakeLong();
};

void TestMatchDeadline::cleanup()
{
    QVERIFY(MatchLimitForTest::searchesGivenUpEnd());
}

void TestMatchDeadline::searchFindsWhatQRegExpFinds_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");

    const QString longText = QString(300, QLatin1Char('x')) + QStringLiteral(" He won =ach12 ");
    // Short texts and patterns that cannot take long are searched in place,
    // the others on the searcher's thread: both give the same.
    QTest::newRow("literal") << "=ach1" << longText << 0;
    QTest::newRow("captures, short text") << "=(a)(c+)h"
                                          << "He won =acch1" << 0;
    QTest::newRow("captures, long text") << "=(a)(c+)h(\\d+)" << longText << 0;
    QTest::newRow("from an offset") << "x+ He" << longText << 200;
    QTest::newRow("no match, long text") << "y+" << longText << 0;
}

void TestMatchDeadline::searchFindsWhatQRegExpFinds()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(int, offset);
    QRegExp expected(pattern);
    const int expectedPosition = expected.indexIn(text, offset);

    QRegExp searched(pattern);
    const MatchDeadline deadline;
    QCOMPARE(deadline.search(searched, text, offset), expectedPosition);
    QCOMPARE(searched.matchedLength(), expected.matchedLength());
    QCOMPARE(searched.capturedTexts(), expected.capturedTexts());
    QCOMPARE(deadline.exactMatch(searched, text), QRegExp(pattern).exactMatch(text));
    QVERIFY(!deadline.hasPassed());
}

// The search takes seconds, hundreds of times the limit: the caller has its
// answer while the search still runs.
void TestMatchDeadline::slowSearchIsGivenUpWhileItRuns()
{
    const QRegExp slow(QStringLiteral("(a|aa)+b"));
    const QString text(4800, QLatin1Char('a'));
    const MatchDeadline deadline(MatchLimitForTest::ms);
    QCOMPARE(deadline.search(slow, text), -1);
    QVERIFY(PatternSearcher::searchesLeftRunning());
    QVERIFY(deadline.hasPassed());
    QCOMPARE(deadline.slowPattern(), slow.pattern());
    // Once the time is up, nothing is searched any more.
    QRegExp quick(QStringLiteral("a+"));
    QCOMPARE(deadline.search(quick, text), -1);
    QCOMPARE(deadline.slowPattern(), slow.pattern());

    // Another story's deadline searches again, on a thread of its own.
    const MatchDeadline next(MatchLimitForTest::ms);
    QCOMPARE(next.search(quick, text), 0);
    QCOMPARE(quick.matchedLength(), text.size());
}

// Sleeping uses no processor time: a story held up by a busy machine is not
// slow until the clock's own bound has passed.
void TestMatchDeadline::timeWithoutWorkIsNoSlowStory()
{
    const MatchDeadline heldUp(MatchDeadline::Limit(MatchLimitForTest::ms, 60000));
    QThread::msleep(3 * MatchLimitForTest::ms);
    QVERIFY(!heldUp.hasPassed());
    QRegExp quick(QStringLiteral("w+on"));
    const QString text = QString(200, QLatin1Char(' ')) + QStringLiteral("He won");
    QCOMPARE(heldUp.search(quick, text), 203);

    const MatchDeadline bounded(MatchDeadline::Limit(MatchLimitForTest::ms, MatchLimitForTest::ms));
    QThread::msleep(3 * MatchLimitForTest::ms);
    QVERIFY(bounded.hasPassed());
    QCOMPARE(bounded.search(quick, text), -1);
}

void TestMatchDeadline::searchesThatCanTakeLong_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("textLength");
    QTest::addColumn<bool>("canTakeLong");
    QTest::addColumn<bool>("withoutCase");

    QTest::newRow("codes of the default syntax") << R"((=aff1|=ach2)\b)" << 2000 << false << false;
    QTest::newRow("escaped plus") << R"(=a\+1)" << 2000 << false << false;
    QTest::newRow("lookahead group") << R"(=ach(?=\W))" << 2000 << false << false;
    QTest::newRow("repetition from anywhere, long text") << ".*=x" << 2000 << true << false;
    QTest::newRow("repetition after a letter it cannot match")
        << "story*" << 2000 << false << false;
    QTest::newRow("repetition, short text") << "story*" << 20 << false << false;
    QTest::newRow("optional part, long text") << "stor(y)?" << 2000 << true << false;
    QTest::newRow("bounded repetition, long text") << "a{2,3}" << 2000 << true << false;
    QTest::newRow("back-reference, short text") << R"((a)\1)" << 20 << true << false;
    // The letters of a code after its "=": every match starts at an "=".
    QTest::newRow("token of the code syntax =[code]")
        << R"((?:=[^\W_]+)(?!\w))" << 2000 << false << false;
    QTest::newRow("token without a prefix") << R"((?:[^\W_]+)(?!\w))" << 2000 << true << false;
    QTest::newRow("prefix the repetition matches")
        << R"((?:a[^\W_]+)(?!\w))" << 2000 << true << false;
    QTest::newRow("repeated group") << "=(ab)+" << 2000 << true << false;
    QTest::newRow("two repetitions") << "=a+b+" << 2000 << true << false;
    QTest::newRow("alternation beside it") << "=a+|b" << 2000 << true << false;
    QTest::newRow("plus in a class is no repetition") << "[+*]=ach" << 2000 << false << false;
    // Without case, the "a" before the repetition is a letter it matches.
    QTest::newRow("without case, prefix the repetition matches")
        << R"((?:A[a-z]+)(?!\w))" << 2000 << true << true;
}

void TestMatchDeadline::searchesThatCanTakeLong()
{
    QFETCH(QString, pattern);
    QFETCH(int, textLength);
    QFETCH(bool, canTakeLong);
    QFETCH(bool, withoutCase);
    const QRegExp searched(pattern, withoutCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    QCOMPARE(PatternSearcher::canTakeLong(searched, textLength), canTakeLong);
}

QTEST_GUILESS_MAIN(TestMatchDeadline)
#include "tst_matchdeadline.moc"
