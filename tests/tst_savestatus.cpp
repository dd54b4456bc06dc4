/*
 * Checks that a failed save is remembered for its own file: the reason reported for one path
 * survives a good save of another path and goes once the same path is saved.
 */
#include "core/data/savestatus.h"

#include <QSignalSpy>
#include <QTest>

class TestSaveStatus : public QObject
{
    Q_OBJECT

private slots:
    void failureStaysUntilTheNextGoodSave();
};

void TestSaveStatus::failureStaysUntilTheNextGoodSave()
{
    SaveStatus saves;
    SaveStatus *status = &saves;
    QSignalSpy failed(status, &SaveStatus::saveFailed);
    QSignalSpy succeeded(status, &SaveStatus::saveSucceeded);
    const QString first = QStringLiteral("/data/first.dat");
    const QString second = QStringLiteral("/data/second.dat");

    // ignoreMessage has to come before reportFailure, because it only catches messages that follow
    // it. It also fails the test if the warning never arrives, so the wording is checked here too.
    QTest::ignoreMessage(QtWarningMsg, "Saving /data/first.dat failed: The disk is full.");
    status->reportFailure(first, QStringLiteral("The disk is full."));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first(), (QVariantList{first, QStringLiteral("The disk is full.")}));
    QCOMPARE(status->lastFailure(first), QStringLiteral("The disk is full."));
    QVERIFY(status->lastFailure(second).isEmpty());

    status->reportSuccess(second);
    QCOMPARE(status->lastFailure(first), QStringLiteral("The disk is full."));
    status->reportSuccess(first);
    QVERIFY(status->lastFailure(first).isEmpty());
    QCOMPARE(succeeded.size(), 2);
    QCOMPARE(succeeded.last(), QVariantList{first});
}

QTEST_GUILESS_MAIN(TestSaveStatus)
#include "tst_savestatus.moc"
