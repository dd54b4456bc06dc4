#include "core/data/saveworker.h"

#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

SaveWorker::Record record(const QString &subject, int value)
{
    return {subject, {QStringLiteral("response")}, {{QString::number(value)}}, QStringLiteral("f")};
}

// What the worker wrote, batch by batch, each write taking a while as a
// large file's does.
struct Disk
{
    QList<QList<QPair<QString, int>>> batches;
    std::atomic<int> writing{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> onCallersThread{false};
    Qt::HANDLE callersThread = QThread::currentThreadId();

    SaveWorker::Write write()
    {
        return [this](QList<SaveWorker::Record> &batch) {
            if (++writing > 1)
                overlapped = true;
            if (QThread::currentThreadId() == callersThread)
                onCallersThread = true;
            QThread::msleep(20);
            QList<QPair<QString, int>> written;
            for (const SaveWorker::Record &record : batch)
                written.append({record.subjectId, record.rows.cell(0, 0).toInt()});
            batches.append(written);
            --writing;
        };
    }
};

} // namespace

class TestSaveWorker : public QObject
{
    Q_OBJECT

private slots:
    void burstEndsWithItsLastValues();
    void destructionWritesWhatWasHanded();
    void workerStartsAgainAfterFinishing();
};

// Of a burst handed over while a write runs, only the latest values of each
// subject need to be written, but those always are, and never an older
// value after a newer one.
void TestSaveWorker::burstEndsWithItsLastValues()
{
    Disk disk;
    SaveWorker worker(disk.write());
    for (int i = 0; i < 100; ++i) {
        worker.hand(record(QStringLiteral("s"), i));
        if (i == 50)
            worker.hand(record(QStringLiteral("t"), 7));
    }
    worker.finish();

    QVERIFY(!disk.overlapped);
    QVERIFY(!disk.onCallersThread);
    QVERIFY2(disk.batches.size() < 100, "every value was written on its own");
    QList<int> valuesOfS;
    QList<int> valuesOfT;
    for (const auto &batch : std::as_const(disk.batches)) {
        for (const auto &[subject, value] : batch)
            (subject == QStringLiteral("s") ? valuesOfS : valuesOfT).append(value);
    }
    QCOMPARE(valuesOfS.last(), 99);
    QVERIFY(std::is_sorted(valuesOfS.cbegin(), valuesOfS.cend()));
    QCOMPARE(valuesOfT, QList<int>{7});
}

void TestSaveWorker::destructionWritesWhatWasHanded()
{
    Disk disk;
    {
        SaveWorker worker(disk.write());
        worker.hand(record(QStringLiteral("s"), 1));
        worker.hand(record(QStringLiteral("s"), 2));
    }
    QVERIFY(!disk.batches.isEmpty());
    QCOMPARE(disk.batches.last().last(), qMakePair(QStringLiteral("s"), 2));
}

void TestSaveWorker::workerStartsAgainAfterFinishing()
{
    Disk disk;
    SaveWorker worker(disk.write());
    for (int round = 1; round <= 3; ++round) {
        worker.hand(record(QStringLiteral("s"), round));
        worker.finish();
        QCOMPARE(disk.batches.size(), round);
        QCOMPARE(disk.batches.last(), (QList<QPair<QString, int>>{{QStringLiteral("s"), round}}));
    }
}

QTEST_GUILESS_MAIN(TestSaveWorker)
#include "tst_saveworker.moc"
