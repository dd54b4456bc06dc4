/*
 * Checks how FieldText flattens text so that it fits on one line or in one row of a tab-separated
 * table. Each _data slot fills a table that Qt Test feeds, row by row, to the slot of the same
 * name, which compares the whole result and then tests its characters with breaksLine or
 * breaksRow. The two tables differ over Unicode separators, vertical tab and form feed, which
 * singleLine replaces and singleRow keeps.
 */
#include "core/data/fieldtext.h"

#include <QTest>

class TestFieldText : public QObject
{
    Q_OBJECT

private slots:
    void singleLine_data();
    void singleLine();
    void singleRow_data();
    void singleRow();
};

void TestFieldText::singleLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain text stays")
        << QStringLiteral("He took =aff1 the boat.") << QStringLiteral("He took =aff1 the boat.");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a b");
    QTest::newRow("LF, CR LF and CR")
        << QStringLiteral("one\ntwo\r\nthree\rfour") << QStringLiteral("one two three four");
    QTest::newRow("unicode separators")
        << QStringLiteral("a\u2028b\u2029c\u0085d\ve\ff") << QStringLiteral("a b c d e f");
    // CR LF counts as one break, so it leaves one space rather than two, and that space is not
    // trimmed at the end.
    QTest::newRow("CR LF at the end") << QStringLiteral("end\r\n") << QStringLiteral("end ");
    QTest::newRow("other control characters stay")
        << QStringLiteral("a\u0001b") << QStringLiteral("a\u0001b");
}

void TestFieldText::singleLine()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString result = FieldText::singleLine(text);
    QCOMPARE(result, expected);
    // Ties the replacement to the predicate: a character that breaksLine reports may not be left
    // in the result.
    for (const QChar c : result)
        QVERIFY(!FieldText::breaksLine(c));
}

void TestFieldText::singleRow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a b");
    QTest::newRow("LF, CR LF and CR")
        << QStringLiteral("one\ntwo\r\nthree\rfour") << QStringLiteral("one two three four");
    QTest::newRow("other control characters and unicode separators stay")
        << QStringLiteral("a\u2028b\u2029c\u0085d\ve\ff\u0001g")
        << QStringLiteral("a\u2028b\u2029c\u0085d\ve\ff\u0001g");
}

void TestFieldText::singleRow()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString result = FieldText::singleRow(text);
    QCOMPARE(result, expected);
    for (const QChar c : result)
        QVERIFY(!FieldText::breaksRow(c));
}

QTEST_GUILESS_MAIN(TestFieldText)
#include "tst_fieldtext.moc"
