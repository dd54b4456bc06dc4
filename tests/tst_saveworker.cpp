#include "core/data/recordvalues.h"
#include "core/storage/saveworker.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace {

using Worker = SaveWorker<RecordValues>;

RecordValues record(const QString &subject, int value)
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

    Worker::Write write()
    {
        return [this](QList<RecordValues> &batch, const Worker::Superseded &) {
            if (++writing > 1)
                overlapped = true;
            if (QThread::currentThreadId() == callersThread)
                onCallersThread = true;
            QThread::msleep(20);
            QList<QPair<QString, int>> written;
            for (const RecordValues &record : batch)
                written.append({record.subjectId, record.rows.cell(0, 0).toInt()});
            batches.append(written);
            --writing;
            return true;
        };
    }
};

// A disk whose writes come in parts, as a large file's do, and give up
// between two parts whenever the worker says that newer values wait.
struct PartedDisk
{
    std::mutex mutex;
    QList<QList<QPair<QString, int>>> batches;
    int givenUp = 0;
    // Until set, the first write waits before its second part.
    std::atomic<bool> goOn{true};
    std::atomic<bool> started{false};

    Worker::Write write()
    {
        return [this](QList<RecordValues> &batch, const Worker::Superseded &superseded) {
            started = true;
            for (int part = 0; part < 10; ++part) {
                while (part == 1 && !goOn)
                    QThread::msleep(1);
                if (superseded()) {
                    const std::lock_guard<std::mutex> lock(mutex);
                    ++givenUp;
                    return false;
                }
                QThread::msleep(5);
            }
            QList<QPair<QString, int>> written;
            for (const RecordValues &record : batch)
                written.append({record.subjectId, record.rows.cell(0, 0).toInt()});
            const std::lock_guard<std::mutex> lock(mutex);
            batches.append(written);
            return true;
        };
    }

    qsizetype writtenBatches()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return batches.size();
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
    void pausesStartNoThread();
    void writeGivenUpLeavesItsValuesToTheNext();
    void steadyHandingStillReachesTheDisk();
};

// Of a burst handed over while a write runs, only the latest values of each
// subject need to be written, but those always are, and never an older
// value after a newer one.
void TestSaveWorker::burstEndsWithItsLastValues()
{
    Disk disk;
    Worker worker(disk.write());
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
        Worker worker(disk.write());
        worker.hand(record(QStringLiteral("s"), 1));
        worker.hand(record(QStringLiteral("s"), 2));
    }
    QVERIFY(!disk.batches.isEmpty());
    QCOMPARE(disk.batches.last().last(), qMakePair(QStringLiteral("s"), 2));
}

void TestSaveWorker::workerStartsAgainAfterFinishing()
{
    Disk disk;
    Worker worker(disk.write());
    for (int round = 1; round <= 3; ++round) {
        worker.hand(record(QStringLiteral("s"), round));
        worker.finish();
        QCOMPARE(disk.batches.size(), round);
        QCOMPARE(disk.batches.last(), (QList<QPair<QString, int>>{{QStringLiteral("s"), round}}));
    }
}

// Typing with pauses between the words writes every batch on the one
// thread of the worker, however long the pauses.
void TestSaveWorker::pausesStartNoThread()
{
    // Fresh in every thread, even one that reuses an ended one's id.
    static thread_local bool seenByThisThread = false;
    std::atomic<int> threads{0};
    std::atomic<bool> onCallersThread{false};
    const Qt::HANDLE callersThread = QThread::currentThreadId();
    Worker worker([&](QList<RecordValues> &, const Worker::Superseded &) {
        if (!seenByThisThread) {
            seenByThisThread = true;
            ++threads;
        }
        if (QThread::currentThreadId() == callersThread)
            onCallersThread = true;
        return true;
    });
    for (int pause = 0; pause < 5; ++pause) {
        worker.hand(record(QStringLiteral("s"), pause));
        worker.finish();
    }
    QCOMPARE(threads.load(), 1);
    QVERIFY(!onCallersThread);
}

// A write may give up its batch once newer values wait; the next batch
// comes at once, and the values of the one given up go with its write.
void TestSaveWorker::writeGivenUpLeavesItsValuesToTheNext()
{
    PartedDisk disk;
    disk.goOn = false;
    Worker worker(disk.write());
    worker.hand(record(QStringLiteral("s"), 1));
    QTRY_VERIFY(disk.started);
    worker.hand(record(QStringLiteral("s"), 2));
    disk.goOn = true;
    worker.finish();

    QCOMPARE(disk.givenUp, 1);
    QCOMPARE(disk.batches, (QList<QList<QPair<QString, int>>>{{{QStringLiteral("s"), 2}}}));
}

// Values handed over faster than a write takes must not keep every write
// from finishing: after a while the worker lets one through.
void TestSaveWorker::steadyHandingStillReachesTheDisk()
{
    PartedDisk disk;
    Worker worker(disk.write());
    QElapsedTimer handing;
    handing.start();
    int value = 0;
    while (disk.writtenBatches() == 0 && handing.elapsed() < 20000) {
        worker.hand(record(QStringLiteral("s"), ++value));
        QThread::msleep(2);
    }
    QVERIFY2(disk.writtenBatches() > 0, "no write finished while values kept coming");
    worker.finish();
    QVERIFY(disk.givenUp > 0);
    QCOMPARE(disk.batches.last().last(), qMakePair(QStringLiteral("s"), value));
}

QTEST_GUILESS_MAIN(TestSaveWorker)
#include "tst_saveworker.moc"
