/*
 * Checks how a code scheme is built from a syntax such as "=[code]" and from lists of codes, one
 * list per group with blanks between the codes. The syntax is a pattern in which a code takes the
 * place of [code], and the result is matched against story text. Most tests build a CodeScheme
 * directly and ask for its insertable texts, its fixed start, its counts or the index of one code.
 * The last one gets the scheme from stored settings instead.
 */
#include "core/coding/codescheme.h"
#include "core/coding/settingssnapshot.h"
#include "core/data/matchdeadline.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestCodeScheme : public QObject
{
    Q_OBJECT

private slots:
    void insertedText_data();
    void insertedText();
    void codeStart_data();
    void codeStart();
    void counts_data();
    void counts();
    void codeIndexOf();
    void invalidCodeIsLeftOut();
    void fromSettings();
};

void TestCodeScheme::insertedText_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("default") << QStringLiteral("=[code]") << QStringLiteral("ach1")
                             << QStringLiteral("=ach1");
    // The C++ literal holds a single backslash before the #. The backslash belongs to the pattern,
    // so the inserted text is "#ach1" without it.
    QTest::newRow("escaped punctuation")
        << QStringLiteral("\\#[code]") << QStringLiteral("ach1") << QStringLiteral("#ach1");
    QTest::newRow("after the code")
        << QStringLiteral("[code]!") << QStringLiteral("ach1") << QStringLiteral("ach1!");
    // aff\d stands for aff1, aff2 and so on, so there is no one text to insert. The code still
    // stays in the scheme, with an empty text.
    QTest::newRow("a code that is a pattern")
        << QStringLiteral("=[code]") << QStringLiteral("aff\\d") << QString();
    QTest::newRow("a syntax that is a pattern")
        << QStringLiteral("=+[code]") << QStringLiteral("ach1") << QString();
}

void TestCodeScheme::insertedText()
{
    QFETCH(QString, syntax);
    QFETCH(QString, code);
    QFETCH(QString, text);
    const CodeScheme scheme(syntax, {code});
    QCOMPARE(scheme.codes().size(), 1);
    QCOMPARE(scheme.codes().first().text, text);
}

void TestCodeScheme::codeStart_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QString>("start");
    QTest::newRow("default") << QStringLiteral("=[code]") << QStringLiteral("=");
    QTest::newRow("two characters") << QStringLiteral("\\#\\#[code]") << QStringLiteral("##");
    QTest::newRow("nothing before") << QStringLiteral("[code]!") << QString();
    // [=#] matches either character, so no fixed start can be named and the result is empty.
    QTest::newRow("a pattern before") << QStringLiteral("[=#][code]") << QString();
}

void TestCodeScheme::codeStart()
{
    QFETCH(QString, syntax);
    QFETCH(QString, start);
    QCOMPARE(CodeScheme(syntax, {QStringLiteral("a1")}).codeStart(), start);
}

// The counts follow the count table's rule: the code wherever a word
// boundary follows it, also inside a longer word.
void TestCodeScheme::counts_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("counts");

    const QString equals = QStringLiteral("=[code]");
    // =ach1 counts three times: alone, before the full stop and inside x=ach1. It does not count
    // in =ach1x or =ach1_, since x and the underscore are word characters and leave no boundary
    // after the 1.
    QTest::newRow("boundaries") << equals << QStringList{QStringLiteral("ach1 ach2")}
                                << QStringLiteral("=ach1 =ach1x =ach1. x=ach1 =ach1_ =ach2")
                                << QList<int>{3, 1};
    // The counts are one per listed code, in group order: a1 of the first group, then a1 and b1 of
    // the second.
    QTest::newRow("a code in two groups counts in both")
        << equals << QStringList{QStringLiteral("a1"), QStringLiteral("a1 b1")}
        << QStringLiteral("=a1 =a1") << QList<int>{2, 2, 0};
    QTest::newRow("a code that is a pattern")
        << equals << QStringList{QStringLiteral("aff\\d")} << QStringLiteral("=aff1 =aff2 =affx")
        << QList<int>{2};
    // Between "!" and a blank there is no word boundary, but between "!" and "x" there is, so just
    // the second a1! counts.
    QTest::newRow("punctuation at the end wants a word character after it")
        << QStringLiteral("[code]!") << QStringList{QStringLiteral("a1")}
        << QStringLiteral("a1! a1!x") << QList<int>{1};
    QTest::newRow("empty text") << equals << QStringList{QStringLiteral("a1")} << QString()
                                << QList<int>{0};
}

void TestCodeScheme::counts()
{
    QFETCH(QString, syntax);
    QFETCH(QStringList, groups);
    QFETCH(QString, text);
    QFETCH(QList<int>, counts);
    const MatchDeadline deadline;
    QCOMPARE(CodeScheme(syntax, groups).counts(text, deadline), counts);
}

void TestCodeScheme::codeIndexOf()
{
    // The index runs on across the groups: aff1 is 0, ach\d is 1 and pow1 is 2, although pow1 is
    // in group 1.
    const CodeScheme scheme(QStringLiteral("=[code]"),
                            {QStringLiteral("aff1"), QStringLiteral("ach\\d pow1")});
    const MatchDeadline deadline;
    QCOMPARE(scheme.codeIndexOf(QStringLiteral("=aff1"), deadline), 0);
    QCOMPARE(scheme.codeIndexOf(QStringLiteral("=ach7"), deadline), 1);
    QCOMPARE(scheme.codeIndexOf(QStringLiteral("=pow1"), deadline), 2);
    QCOMPARE(scheme.codes().at(2).group, 1);
    // Case matters, and the text must carry the whole syntax, the equals sign included.
    QCOMPARE(scheme.codeIndexOf(QStringLiteral("=Aff1"), deadline), -1);
    QCOMPARE(scheme.codeIndexOf(QStringLiteral("aff1"), deadline), -1);
}

void TestCodeScheme::invalidCodeIsLeftOut()
{
    // "a(" has an unclosed bracket and is no valid pattern. It takes no index, so b1 comes first
    // and counts() returns one number.
    const CodeScheme scheme(QStringLiteral("=[code]"), {QStringLiteral("a( b1")});
    QCOMPARE(scheme.codes().size(), 1);
    QCOMPARE(scheme.codes().first().code, QStringLiteral("b1"));
    const MatchDeadline deadline;
    QCOMPARE(scheme.counts(QStringLiteral("=b1 =a("), deadline), QList<int>{1});
}

void TestCodeScheme::fromSettings()
{
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    appSettings()->setValue(SettingsKeys::legalCodes(1), QStringLiteral("ach1"));
    appSettings()->setValue(SettingsKeys::groupName(1), QStringLiteral("Achievement"));
    appSettings()->setValue(SettingsKeys::codeColor(1), QStringLiteral("#ff0000"));

    const CodeScheme scheme = SettingsSnapshot::fromSettings().codeScheme();
    QVERIFY(scheme.isUsable());
    // Groups without codes are counted too, so a group's index stays the same whatever the others
    // hold. The default name counts from one: index 0 is "Group 1".
    QCOMPARE(scheme.groupCount(), SettingsKeys::codeGroupCount);
    QCOMPARE(scheme.groupName(0), QStringLiteral("Group 1"));
    QCOMPARE(scheme.groupName(1), QStringLiteral("Achievement"));
    QCOMPARE(scheme.groupColor(1), QStringLiteral("#ff0000"));
    QCOMPARE(scheme.codes().size(), 1);
    QCOMPARE(scheme.codes().first().text, QStringLiteral("=ach1"));
    QCOMPARE(scheme.codeStart(), QStringLiteral("="));
}

QTEST_GUILESS_MAIN(TestCodeScheme)
#include "tst_codescheme.moc"
