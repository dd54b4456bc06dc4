/*
 * Checks that a default SettingsSnapshot holds the default values, that fromSettings() keeps the
 * store's values of that moment, and that copies share their data. Each test gets a new store in
 * its own temporary directory and writes to it through appSettings(). Two running counters serve
 * as evidence: a test notes AppSettings::readCount() or UserPattern::compileCount(), uses the
 * snapshot and expects the same number afterwards.
 */
#include "core/coding/settingssnapshot.h"
#include "core/data/matchdeadline.h"
#include "core/data/userpattern.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The settings taken at one moment: read through the settings table once,
// unchanged by later changes of the store, shared by its copies.
class TestSettingsSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultsReadNoStore();
    void storedValuesAreTakenOnce();
    void valueOfAnotherTypeReadsAsTheDefaultAndIsReportedOnce();
    void copiesShareOneValue();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
};

void TestSettingsSnapshot::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<AppSettings>(m_dir->filePath(QStringLiteral("settings.ini")));
}

void TestSettingsSnapshot::cleanup()
{
    // The store goes before the directory that holds its file.
    m_settings.reset();
    m_dir.reset();
}

void TestSettingsSnapshot::defaultsReadNoStore()
{
    // Differs from the default, so it would show up below if the default snapshot looked at the
    // store.
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("aff1"));
    const quint64 reads = AppSettings::readCount();
    const SettingsSnapshot defaults;
    QCOMPARE(AppSettings::readCount(), reads);
    QCOMPARE(defaults.legalCodes(0), QStringList());
    QCOMPARE(defaults.codeSyntax(), QStringLiteral("=[code]"));
    QCOMPARE(defaults.storyFilter(),
             (StoryFilter{QStringLiteral("trialcode"), QStringLiteral("story*")}));
    QVERIFY(defaults.sortTrials());
    QVERIFY(!defaults.protectParticipantText());
    QCOMPARE(defaults.countedWords(), QStringList{QStringLiteral("nicht")});
    // Group indexes start at 0 but the default names at 1, so index 7 is Group 8.
    QCOMPARE(defaults.groupName(7), QStringLiteral("Group 8"));
    QCOMPARE(defaults.agreementCriterion(), 0.85);
}

void TestSettingsSnapshot::storedValuesAreTakenOnce()
{
    appSettings()->setValue(SettingsKeys::codeSyntax, QStringLiteral("#[code]"));
    // The double space must not give an empty code between the two; the same goes for the words
    // below.
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("aff1  aff2"));
    appSettings()->setValue(SettingsKeys::legalCodes(2), QStringLiteral("pow1 aff2"));
    appSettings()->setValue(SettingsKeys::groupName(2), QStringLiteral(" Power "));
    appSettings()->setValue(SettingsKeys::rowFilterRegExp, QStringLiteral("^tale"));
    appSettings()->setValue(SettingsKeys::words, QStringLiteral("not  never"));
    appSettings()->setValue(SettingsKeys::sentenceRule, QStringLiteral("none"));
    const SettingsSnapshot settings = SettingsSnapshot::fromSettings();

    // Later changes of the store reach only a snapshot taken after them.
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("x"));
    // Both counts are taken after the snapshot, so an accessor that compiled a pattern or read a
    // setting late would raise them.
    const quint64 compiles = UserPattern::compileCount();
    const quint64 reads = AppSettings::readCount();
    QCOMPARE(settings.legalCodes(0), (QStringList{QStringLiteral("aff1"), QStringLiteral("aff2")}));
    QCOMPARE(settings.groupPatterns(2),
             (QStringList{QStringLiteral("#pow1"), QStringLiteral("#aff2")}));
    // The groups are joined in order and keep duplicates: aff2 comes from group 0 and from group
    // 2, so the code scheme below also holds 4 codes, not 3.
    QCOMPARE(settings.allLegalCodes(),
             (QStringList{QStringLiteral("aff1"), QStringLiteral("aff2"), QStringLiteral("pow1"),
                          QStringLiteral("aff2")}));
    // The word boundary at the end keeps a code from matching the start of a longer one: #aff1 is
    // not found in #aff12.
    QCOMPARE(settings.codeMatch().pattern(), QStringLiteral("(#aff1|#aff2|#pow1|#aff2)\\b"));
    QCOMPARE(settings.groupName(2), QStringLiteral("Power"));
    QCOMPARE(settings.codesInSeveralGroups(),
             (QMap<QString, QList<int>>{{QStringLiteral("aff2"), {0, 2}}}));
    QCOMPARE(settings.storyFilter().regExp, QStringLiteral("^tale"));
    QCOMPARE(settings.countedWords(),
             (QStringList{QStringLiteral("not"), QStringLiteral("never")}));
    QCOMPARE(settings.scoringConventions().sentenceRule, SentenceRule::None);
    QCOMPARE(settings.codeScheme().codes().size(), 4);
    // "#aff1 b-c." has the words "b", "c" and none of the code.
    QCOMPARE(settings.countWords(QStringLiteral("#aff1 b-c."), MatchDeadline()), 2);
    QCOMPARE(UserPattern::compileCount(), compiles);
    QCOMPARE(AppSettings::readCount(), reads);
}

void TestSettingsSnapshot::valueOfAnotherTypeReadsAsTheDefaultAndIsReportedOnce()
{
    // A rectangle does not convert to a string, so the filter falls back to its default pattern.
    appSettings()->setValue(SettingsKeys::rowFilterRegExp, QRect(1, 2, 3, 4));
    QTest::ignoreMessage(QtWarningMsg, "ignored setting rowFilter/regExp");
    QCOMPARE(SettingsSnapshot::fromSettings().storyFilter().regExp, QStringLiteral("story*"));
    // From here a further warning fails the test, so the second snapshot must pass over the same
    // value silently.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("ignored setting")));
    QCOMPARE(SettingsSnapshot::fromSettings().storyFilter().regExp, QStringLiteral("story*"));
}

void TestSettingsSnapshot::copiesShareOneValue()
{
    const SettingsSnapshot taken = SettingsSnapshot::fromSettings();
    const quint64 compiles = UserPattern::compileCount();
    const SettingsSnapshot copy = taken;
    QCOMPARE(UserPattern::compileCount(), compiles);
    // Equal addresses, not just equal values: the copy refers to the same objects and did not
    // build its own.
    QCOMPARE(&copy.codeScheme(), &taken.codeScheme());
    QCOMPARE(&copy.codeMatch(), &taken.codeMatch());
}

QTEST_GUILESS_MAIN(TestSettingsSnapshot)
#include "tst_settingssnapshot.moc"
