/*
 * Checks that settings survive in an ini file and are read back as the type of their default.
 * Apart from the test of the default path, each test builds an AppSettings on a file in a
 * temporary folder and then reads through appSettings() or the keys in SettingsKeys, so that
 * object has to exist before the first read. The tests on stored text write the ini file by hand
 * beforehand and catch Qt's warnings while they read, which shows whether a value was taken or
 * ignored.
 */
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Lives outside the test class because a Qt message handler is a plain function and cannot capture
// an object. Each test that uses it clears it first, since it keeps its content from one data row
// to the next.
QStringList warnings;

// While this handler is installed nothing is printed: messages of other types are dropped, so it
// should be in place only around the reads under test.
void collectWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings.append(message);
}

// Puts the bytes on disk without QSettings, so a test controls the exact spelling of a value. The
// file is closed on return and is complete before an AppSettings opens it. A failed write ends the
// run, because a QVERIFY in here would only leave this helper.
void writeSettingsFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

class TestAppSettings : public QObject
{
    Q_OBJECT

private slots:
    void generalGroupSurvivesReopening();
    void storeIsReachableWhileAlive();
    void fileBesideTheProgramWinsOverTheUserFolder();
    void nothingStoredReadsAsTheDefault();
    // Qt Test pairs this with the test of the same name without "_data" and runs that test once
    // for each row.
    void storedTextReadsAsTheSettingsType_data();
    void storedTextReadsAsTheSettingsType();
    void numbersAreReadFromText();
    void wrongTypeIsIgnoredOnce_data();
    void wrongTypeIsIgnoredOnce();
};

void TestAppSettings::generalGroupSurvivesReopening()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        // The block ends this store, so that the loop opens the path anew instead of sharing a
        // live one.
        AppSettings settings(path);
        appSettings()->setValue(SettingsKeys::sortTrials, false);
        appSettings()->setValue(SettingsKeys::rowFilterRegExp, QStringLiteral("tale"));
    }
    for (int reopening = 0; reopening < 3; ++reopening) {
        AppSettings settings(path);
        // The fallback true is the opposite of what was stored, so a lost value cannot pass for a
        // kept one.
        QCOMPARE(appSettings()->value(SettingsKeys::sortTrials, true).toBool(), false);
        QCOMPARE(appSettings()->value(SettingsKeys::rowFilterRegExp).toString(),
                 QStringLiteral("tale"));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // QSettings writes a group that is itself named General as "[%General]", keeping it apart from
    // "[General]" for keys without a group. One occurrence means that reopening did not start a
    // second section.
    QCOMPARE(content.count("[%General]"), 1);
    QVERIFY(content.contains("sortTrials=false"));
}

void TestAppSettings::storeIsReachableWhileAlive()
{
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    QCOMPARE(appSettings(), settings.store());
    QCOMPARE(appSettings()->format(), QSettings::IniFormat);
}

void TestAppSettings::fileBesideTheProgramWinsOverTheUserFolder()
{
    // Test mode moves the standard locations away from the user's real folders.
    QStandardPaths::setTestModeEnabled(true);
    const QString besideProgram =
        QCoreApplication::applicationDirPath() + QStringLiteral("/settings.ini");
    // A settings.ini already lying here would spoil the comparison below, and this test would
    // delete it at its end.
    QVERIFY(!QFileInfo::exists(besideProgram));
#ifndef Q_OS_WIN
    QCOMPARE(AppSettings::defaultFilePath(),
             QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                 QStringLiteral("/settings.ini"));
#endif
    // An empty file is enough, as its existence alone decides the path.
    QFile file(besideProgram);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The path is taken and the file removed before the comparison: a failing QCOMPARE returns at
    // once and would leave the file behind to break the next run.
    const QString chosen = AppSettings::defaultFilePath();
    file.remove();
    QCOMPARE(chosen, besideProgram);
}

void TestAppSettings::nothingStoredReadsAsTheDefault()
{
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    QCOMPARE(SettingsKeys::sortTrials.value(), true);
    QCOMPARE(SettingsKeys::rowFilterField.value(), QStringLiteral("trialcode"));
    QCOMPARE(SettingsKeys::rowFilterRegExp.value(), QStringLiteral("story*"));
    QCOMPARE(SettingsKeys::codeSyntax.value(), QStringLiteral("=[code]"));
    QCOMPARE(SettingsKeys::words.value(), QStringLiteral("nicht"));
    QCOMPARE(SettingsKeys::exportCode.value(),
             QStringLiteral("[SUBJECT]_[DATE]_[TIME]_[BLOCKNUM]_[TRIALCODE].txt"));
    QCOMPARE(SettingsKeys::lastSubject.value(), QString());
    QCOMPARE(SettingsKeys::legalCodes(7).value(), QString());
    QCOMPARE(SettingsKeys::codeColor(0).value(), QStringLiteral("#6f6f6f"));
    // The index counts from 0 and the visible name from 1, so index 7 gives "Group 8".
    QCOMPARE(SettingsKeys::groupName(0).value(), QStringLiteral("Group 1"));
    QCOMPARE(SettingsKeys::groupName(7).value(), QStringLiteral("Group 8"));
    // Reading writes nothing: the file keeps the keys the scorer set.
    QCOMPARE(appSettings()->allKeys(), QStringList());
}

void TestAppSettings::storedTextReadsAsTheSettingsType_data()
{
    // Each row stores one setting; the column of the other one expects its default, true or
    // "nicht".
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("sortTrials");
    QTest::addColumn<QString>("words");

    QTest::newRow("false") << QByteArray("[%General]\nsortTrials=false\n") << false
                           << QStringLiteral("nicht");
    QTest::newRow("zero") << QByteArray("[%General]\nsortTrials=0\n") << false
                          << QStringLiteral("nicht");
    QTest::newRow("true") << QByteArray("[%General]\nsortTrials=true\n") << true
                          << QStringLiteral("nicht");
    QTest::newRow("number as text")
        << QByteArray("[wordCount]\nwords=42\n") << true << QStringLiteral("42");
    // A key that is present but empty reads as empty text, not as the default.
    QTest::newRow("empty text") << QByteArray("[wordCount]\nwords=\n") << true << QString();
    // The quotes keep the comma inside one text; without them QSettings would split the value into
    // a list.
    QTest::newRow("quoted comma") << QByteArray("[wordCount]\nwords=\"nicht, care\"\n") << true
                                  << QStringLiteral("nicht, care");
}

void TestAppSettings::storedTextReadsAsTheSettingsType()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, sortTrials);
    QFETCH(QString, words);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    writeSettingsFile(path, file);
    AppSettings settings(path);
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    const bool sortTrialsRead = SettingsKeys::sortTrials.value();
    const QString wordsRead = SettingsKeys::words.value();
    // The former handler returns before the comparisons, which may leave the function early.
    qInstallMessageHandler(previous);
    QCOMPARE(sortTrialsRead, sortTrials);
    QCOMPARE(wordsRead, words);
    QCOMPARE(warnings, QStringList());
}

void TestAppSettings::numbersAreReadFromText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    writeSettingsFile(path, "[test]\ncount=12\nshare=0.25\n");
    AppSettings settings(path);
    // The type comes from the default passed in: 7 is an int, so the text "12" returns as the int
    // 12. With 1.0 as the default, "0.25" returns as a double.
    const QVariant count = AppSettings::storedValue(QStringLiteral("test/count"), 7);
    QCOMPARE(count.metaType(), QMetaType::fromType<int>());
    QCOMPARE(count.toInt(), 12);
    QCOMPARE(AppSettings::storedValue(QStringLiteral("test/share"), 1.0).toDouble(), 0.25);
}

void TestAppSettings::wrongTypeIsIgnoredOnce_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected"); // the setting's default

    // QSettings turns @Rect, @Size and @ByteArray into values of those types and an unquoted comma
    // into a list, so none of these arrives as plain text.
    QTest::newRow("rectangle for text")
        << QByteArray("[rowFilter]\nregExp=@Rect(1 2 3 4)\n") << SettingsKeys::rowFilterRegExp.key
        << QVariant(QStringLiteral("story*"));
    QTest::newRow("list for text") << QByteArray("[wordCount]\nwords=nicht, care\n")
                                   << SettingsKeys::words.key << QVariant(QStringLiteral("nicht"));
    QTest::newRow("bytes for text") << QByteArray("[codes]\nlegalCodes2=@ByteArray(ach)\n")
                                    << SettingsKeys::legalCodes(2).key << QVariant(QString());
    QTest::newRow("size for a switch") << QByteArray("[%General]\nsortTrials=@Size(1 2)\n")
                                       << SettingsKeys::sortTrials.key << QVariant(true);
    // With a whole number as the default, 3.5 is neither cut nor rounded; the result is 7.
    QTest::newRow("fraction for a whole number")
        << QByteArray("[test]\ncount=3.5\n") << QStringLiteral("test/count") << QVariant(7);
    QTest::newRow("list for a switch") << QByteArray("[%General]\nsortTrials=false, true\n")
                                       << SettingsKeys::sortTrials.key << QVariant(true);
}

void TestAppSettings::wrongTypeIsIgnoredOnce()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    writeSettingsFile(path, file);
    AppSettings settings(path);
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    QVariantList read;
    // Reading three times shows that the default comes back each time while the warning appears
    // only at the first.
    for (int reading = 0; reading < 3; ++reading)
        read.append(AppSettings::storedValue(key, expected));
    qInstallMessageHandler(previous);
    QCOMPARE(read, QVariantList(3, expected));
    // Comparing the whole list also rules out a second warning; for the fraction row it holds just
    // "ignored setting test/count".
    QCOMPARE(warnings, QStringList{QStringLiteral("ignored setting ") + key});
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
