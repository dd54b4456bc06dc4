#include "core/settings/appsettings.h"
#include "core/settings/firststartsettings.h"
#include "support/firststartfile.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What a start writes into the settings file before the window reads it:
// every key the settings dialog edits by default, as it was or with its
// default, and nothing else.
class TestFirstStartSettings : public QObject
{
    Q_OBJECT

private slots:
    void storesTheKeysAsStoredOrTheirDefaults_data();
    void storesTheKeysAsStoredOrTheirDefaults();
};

void TestFirstStartSettings::storesTheKeysAsStoredOrTheirDefaults_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    const QByteArray defaults = FirstStartFile::bytes();
    QTest::newRow("first start") << QByteArray() << defaults;
    // Keys a start does not write, such as colours and names, stay as they are.
    QTest::newRow("stored values stay")
        << QByteArray("[codes]\nlegalCodes3=aff1 ach2\ncodeColor3=red\ngroupName3=Power\n"
                      "[rowFilter]\nfield=blockcode\n[%General]\nsortTrials=false\n")
        << QByteArray(defaults)
               .replace("codeSyntax=", "codeColor3=red\ncodeSyntax=")
               .replace("legalCodes0=", "groupName3=Power\nlegalCodes0=")
               .replace("legalCodes3=\n", "legalCodes3=aff1 ach2\n")
               .replace("field=trialcode", "field=blockcode")
               .replace("sortTrials=true", "sortTrials=false");
    // The dialog offers the required fields alone, in their case.
    QTest::newRow("field the dialog does not offer")
        << QByteArray("[rowFilter]\nfield=Trialcode\n")
        << QByteArray(defaults).replace("field=trialcode", "field=");
    QTest::newRow("value of another type")
        << QByteArray("[rowFilter]\nregExp=@Rect(1 2 3 4)\n") << defaults;
}

void TestFirstStartSettings::storesTheKeysAsStoredOrTheirDefaults()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    if (!before.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before), before.size());
    }
    if (before.contains("@Rect"))
        QTest::ignoreMessage(QtWarningMsg, "ignored setting rowFilter/regExp");
    {
        AppSettings settings(path);
        FirstStartSettings::store();
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), after);
}

QTEST_MAIN(TestFirstStartSettings)
#include "tst_firststartsettings.moc"
