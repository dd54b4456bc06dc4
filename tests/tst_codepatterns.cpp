/*
 * Checks how stored code groups and the code syntax become patterns, and how those patterns find,
 * count and remove codes in a text. Settings tests write to a temporary settings file first and
 * then take a SettingsSnapshot, which supplies the patterns, the word count and the group names.
 * The CodePatterns functions are tested directly with regular expressions, including invalid ones
 * and ones that match empty text. The settings object and its directory are made anew for every
 * row, so no row sees the values of another.
 */
#include "core/coding/codepatterns.h"
#include "core/coding/settingssnapshot.h"
#include "core/data/matchdeadline.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestCodePatterns : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void codePatterns_data();
    void codePatterns();
    void codeMatchIsCaseSensitiveWithWordBoundary();
    void codeMatch_data();
    void codeMatch();
    void countMatchStarts_data();
    void countMatchStarts();
    void countWords_data();
    void countWords();
    void removeCodesAsRemoveIn_data();
    void removeCodesAsRemoveIn();
    void removeCodesStopsAtTheDeadline();
    void groupName();

private:
    // groups[i] becomes the legal codes of group i.
    static void storeGroups(const QStringList &groups);

    // Holds the settings file, so it is created before settings and released after it.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppSettings> settings;
};

void TestCodePatterns::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    settings = std::make_unique<AppSettings>(dir->filePath(QStringLiteral("settings.ini")));
}

void TestCodePatterns::cleanup()
{
    // The settings go first, while the directory with their file still exists.
    settings.reset();
    dir.reset();
}

void TestCodePatterns::storeGroups(const QStringList &groups)
{
    // Groups past the end of the list are not written and keep their defaults.
    for (int group = 0; group < groups.size(); ++group)
        appSettings()->setValue(SettingsKeys::legalCodes(group), groups.at(group));
}

void TestCodePatterns::codePatterns_data()
{
    QTest::addColumn<QVariant>("syntax"); // invalid: no stored syntax
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<bool>("withSyntax");
    QTest::addColumn<QStringList>("expected");

    const QVariant defaultSyntax = QStringLiteral("=[code]");
    // The empty group in the middle adds nothing, and the codes of the groups around it keep their
    // order.
    const QStringList groups = {QStringLiteral("A1 A2"), QString(), QStringLiteral("B1")};
    QTest::newRow("codes put into the syntax")
        << defaultSyntax << groups << true
        << QStringList{QStringLiteral("=A1"), QStringLiteral("=A2"), QStringLiteral("=B1")};
    QTest::newRow("bare codes") << defaultSyntax << groups << false
                                << QStringList{QStringLiteral("A1"), QStringLiteral("A2"),
                                               QStringLiteral("B1")};
    // Nothing is sorted or merged: "b a" and then "a" give =b, =a, =a.
    QTest::newRow("written order and duplicates kept")
        << defaultSyntax << QStringList{QStringLiteral("b a"), QStringLiteral("a")} << true
        << QStringList{QStringLiteral("=b"), QStringLiteral("=a"), QStringLiteral("=a")};
    // Blanks at the start, in the middle and at the end would each leave an empty part if the text
    // were simply split.
    QTest::newRow("two spaces yield no empty code")
        << defaultSyntax << QStringList{QStringLiteral(" A1  A2 ")} << false
        << QStringList{QStringLiteral("A1"), QStringLiteral("A2")};
    // Only a blank separates codes, so the tab remains inside a single code.
    QTest::newRow("a tab does not separate codes")
        << defaultSyntax << QStringList{QStringLiteral("A1\tA2")} << true
        << QStringList{QStringLiteral("=A1\tA2")};
    // Z9 stands in the eighth group, index 7.
    QTest::newRow("last group is read")
        << defaultSyntax << QStringList{{}, {}, {}, {}, {}, {}, {}, QStringLiteral("Z9")} << true
        << QStringList{QStringLiteral("=Z9")};
    // With no place for the code to go, both codes yield the bare syntax, so the same pattern
    // comes twice.
    QTest::newRow("syntax without placeholder")
        << QVariant(QStringLiteral("#")) << QStringList{QStringLiteral("A1 A2")} << true
        << QStringList{QStringLiteral("#"), QStringLiteral("#")};
    QTest::newRow("every placeholder replaced")
        << QVariant(QStringLiteral("[code]-[code]")) << QStringList{QStringLiteral("x")} << true
        << QStringList{QStringLiteral("x-x")};
    QTest::newRow("placeholder is case-sensitive")
        << QVariant(QStringLiteral("[CODE]=[code]")) << QStringList{QStringLiteral("x")} << true
        << QStringList{QStringLiteral("[CODE]=x")};
    QTest::newRow("missing syntax reads as the default")
        << QVariant() << QStringList{QStringLiteral("A1")} << true
        << QStringList{QStringLiteral("=A1")};
    QTest::newRow("no codes") << defaultSyntax << QStringList() << true << QStringList();
}

void TestCodePatterns::codePatterns()
{
    QFETCH(QVariant, syntax);
    QFETCH(QStringList, groups);
    QFETCH(bool, withSyntax);
    QFETCH(QStringList, expected);

    // An invalid variant stands for a key that was never stored, so the default syntax has to come
    // from the settings.
    if (syntax.isValid())
        appSettings()->setValue(SettingsKeys::codeSyntax, syntax);
    storeGroups(groups);
    // Taken after the values are stored, because it reads them at this moment. The name hides the
    // member of the same name.
    const SettingsSnapshot settings = SettingsSnapshot::fromSettings();
    QCOMPARE(withSyntax ? settings.codePatterns() : settings.allLegalCodes(), expected);
}

void TestCodePatterns::codeMatchIsCaseSensitiveWithWordBoundary()
{
    const QRegExp match = CodePatterns::codeMatch({QStringLiteral("=A1"), QStringLiteral("=A2")});
    // The parentheses make the word boundary apply to every alternative; without them it would
    // bind only to =A2.
    QCOMPARE(match.pattern(), QStringLiteral("(=A1|=A2)\\b"));
    QCOMPARE(match.caseSensitivity(), Qt::CaseSensitive);
    QCOMPARE(match.patternSyntax(), QRegExp::RegExp);
}

void TestCodePatterns::codeMatch_data()
{
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");

    const QStringList a1a2 = {QStringLiteral("=A1"), QStringLiteral("=A2")};
    QTest::newRow("code in a sentence") << a1a2 << QStringLiteral("He said =A1 it") << 8 << 3;
    // Between the 1 and the 2 there is no word boundary, so =A1 is not found inside =A12.
    QTest::newRow("no word boundary after the code") << a1a2 << QStringLiteral("=A12") << -1 << 0;
    QTest::newRow("case-sensitive") << a1a2 << QStringLiteral("=a1") << -1 << 0;
    // A boundary needs a word character on one side. Here an exclamation mark is followed by a
    // blank, so the code is not found; in the next row a letter follows and it is.
    QTest::newRow("code ending in punctuation before a blank")
        << QStringList{QStringLiteral("=A!")} << QStringLiteral("=A! x") << -1 << 0;
    QTest::newRow("code ending in punctuation before a letter")
        << QStringList{QStringLiteral("=A!")} << QStringLiteral("=A!x") << 0 << 3;
    // Codes go into the expression as they are, so their special characters keep their meaning.
    QTest::newRow("full stop matches any character")
        << QStringList{QStringLiteral("A.1")} << QStringLiteral("AB1") << 0 << 3;
    // QRegExp takes the longest match: =a alone would fit with length 2, but =a.b gives 4. An
    // engine that takes the first fitting alternative would stop at 2.
    QTest::newRow("longest alternative wins")
        << QStringList{QStringLiteral("=a"), QStringLiteral("=a.b")} << QStringLiteral("=a-b") << 0
        << 4;
    // The expression is then an empty group with a boundary, which matches before the first letter
    // with length 0.
    QTest::newRow("no patterns match the empty string")
        << QStringList() << QStringLiteral("ab") << 0 << 0;
}

void TestCodePatterns::codeMatch()
{
    QFETCH(QStringList, patterns);
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, length);

    const QRegExp match = CodePatterns::codeMatch(patterns);
    QCOMPARE(match.indexIn(text), position);
    // After a failed search matchedLength() is -1, not the 0 in those rows, so the length is
    // compared only when something was found.
    if (position >= 0)
        QCOMPARE(match.matchedLength(), length);
}

void TestCodePatterns::countMatchStarts_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // Every position where a match can start counts: 0, 1 and 2. Counting without overlap would
    // give 2.
    QTest::newRow("overlapping matches") << QStringLiteral("aa") << QStringLiteral("aaaa") << 3;
    QTest::newRow("match at the last character")
        << QStringLiteral("x") << QStringLiteral("xx") << 2;
    QTest::newRow("no match") << QStringLiteral("z") << QStringLiteral("abc") << 0;
    // The pattern could match here, but a text without characters has no position to count.
    QTest::newRow("empty text") << QStringLiteral("a*") << QString() << 0;
    // Empty matches at positions 0 and 1 count; the one after the last character does not.
    QTest::newRow("empty matches stop at the last character")
        << QStringLiteral("a*") << QStringLiteral("bb") << 2;
    // An expression that does not compile counts nothing, even though the text contains its
    // characters.
    QTest::newRow("invalid pattern") << QStringLiteral("(") << QStringLiteral("((") << 0;
}

void TestCodePatterns::countMatchStarts()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(int, expected);
    const MatchDeadline deadline;
    QCOMPARE(CodePatterns::countMatchStarts(QRegExp(pattern), text, deadline), expected);
}

// In the long row each of the 5000 repeats leaves one w, and the final w=A1 leaves one more. A
// last code left in place would count three words there, like x=1.
void TestCodePatterns::countWords_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    const QString syntax = QStringLiteral("=[code]");
    // The mark adds a word: don, the apostrophe and t make 3. An equals sign inside a word does
    // the same, whereas a hyphen, a comma or a full stop only separates.
    QTest::newRow("apostrophe") << syntax << QStringList() << QStringLiteral("don't") << 3;
    QTest::newRow("equals sign") << syntax << QStringList() << QStringLiteral("x=1") << 3;
    QTest::newRow("hyphen") << syntax << QStringList() << QStringLiteral("well-known fact") << 3;
    QTest::newRow("trailing punctuation")
        << syntax << QStringList() << QStringLiteral("Hello, world!") << 2;
    QTest::newRow("full stop splits") << syntax << QStringList() << QStringLiteral("one.two") << 2;
    QTest::newRow("empty") << syntax << QStringList() << QString() << 0;
    QTest::newRow("white space only") << syntax << QStringList() << QStringLiteral(" \t ") << 0;
    QTest::newRow("code removed") << syntax << QStringList{QStringLiteral("A1 A2")}
                                  << QStringLiteral("He said =A1 it") << 3;
    // The code is in the eighth group, which shows that removal covers the groups to the last one.
    QTest::newRow("code of a later group removed")
        << syntax << QStringList{{}, {}, {}, {}, {}, {}, {}, QStringLiteral("Z9")}
        << QStringLiteral("=Z9 a") << 1;
    QTest::newRow("code needs a word boundary")
        << syntax << QStringList{QStringLiteral("A1")} << QStringLiteral("=A12") << 1;
    // A.1 also matches AB1, so only x is left to count.
    QTest::newRow("codes are regular expressions")
        << QStringLiteral("[code]") << QStringList{QStringLiteral("A.1")} << QStringLiteral("AB1 x")
        << 1;
    QTest::newRow("all groups empty remove nothing")
        << syntax << QStringList() << QStringLiteral("=A1 b") << 2;
    // The group holds the codes "A(" and "B1". One broken code spoils the joined expression, so
    // =B1 is not removed either, and both words count.
    QTest::newRow("invalid code removes nothing")
        << syntax << QStringList{QStringLiteral("A( B1")} << QStringLiteral("=B1 x") << 2;
    // The codes are removed in rounds of at most 2047.
    QTest::newRow("more codes than one round")
        << syntax << QStringList{QStringLiteral("A1")}
        << QStringLiteral("w =A1 ").repeated(5000) + QStringLiteral("w=A1") << 5001;
    // The pattern removes both xx and also matches nothing around ab, where the removal has to
    // move on without losing a letter.
    QTest::newRow("code that can be empty")
        << QStringLiteral("[code]") << QStringList{QStringLiteral("x*")}
        << QStringLiteral("xx ab xx") << 1;
}

void TestCodePatterns::countWords()
{
    QFETCH(QString, syntax);
    QFETCH(QStringList, groups);
    QFETCH(QString, text);
    QFETCH(int, expected);

    // Syntax and groups have to be stored before the snapshot below is taken.
    appSettings()->setValue(SettingsKeys::codeSyntax, syntax);
    storeGroups(groups);
    const MatchDeadline deadline;
    QCOMPARE(SettingsSnapshot::fromSettings().countWords(text, deadline), expected);
}

void TestCodePatterns::removeCodesAsRemoveIn_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("codes between words") << "(=aff1|=ach2)\\b"
                                         << "=aff1 The boy =ach2 walked =aff1";
    QTest::newRow("no match") << "=aff1\\b"
                              << "The boy";
    QTest::newRow("empty text") << "=aff1\\b"
                                << "";
    // Removing the first code brings the second to the front, and this row shows whether the caret
    // then matches once more.
    QTest::newRow("anchored at the start") << "^=aff1"
                                           << "=aff1=aff1 x";
    // Mixes matches of length 0 with longer ones, so both ways of moving forward are used.
    QTest::newRow("empty matches") << "x*"
                                   << "axxbx";
    // The only match lies behind the last character and has nothing to remove.
    QTest::newRow("empty match at the end") << "$"
                                            << "ab";
}

// Qt's own removal is the reference; the bounded one must give the same text.
void TestCodePatterns::removeCodesAsRemoveIn()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    const QRegExp codes(pattern);
    const MatchDeadline deadline;
    const std::optional<QString> removed = CodePatterns::removeCodes(text, codes, deadline);
    // An empty optional would mean that the time ran out, so this is checked before the text is
    // read.
    QVERIFY(removed);
    QCOMPARE(*removed, codes.removeIn(text));
}

void TestCodePatterns::removeCodesStopsAtTheDeadline()
{
    const MatchDeadline passed(0);
    // Waits until a deadline of 0 has certainly passed. The result is then no text at all, not one
    // with some of its codes removed.
    QTest::qWait(2);
    QCOMPARE(CodePatterns::removeCodes(QStringLiteral("a =aff1 b"),
                                       QRegExp(QStringLiteral("=aff1")), passed),
             std::nullopt);
}

void TestCodePatterns::groupName()
{
    // Groups are numbered from 0 in the settings and from 1 in the default names. Stored names are
    // trimmed, and one of blanks only counts as not set. A new snapshot for each check picks up
    // the value just stored.
    QCOMPARE(SettingsSnapshot::fromSettings().groupName(0), QStringLiteral("Group 1"));
    QCOMPARE(SettingsSnapshot::fromSettings().groupName(7), QStringLiteral("Group 8"));
    appSettings()->setValue(SettingsKeys::groupName(1), QStringLiteral(" Achievement "));
    QCOMPARE(SettingsSnapshot::fromSettings().groupName(1), QStringLiteral("Achievement"));
    appSettings()->setValue(SettingsKeys::groupName(2), QStringLiteral("  "));
    QCOMPARE(SettingsSnapshot::fromSettings().groupName(2), QStringLiteral("Group 3"));
}

// Nothing here needs a window, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCodePatterns)
#include "tst_codepatterns.moc"
