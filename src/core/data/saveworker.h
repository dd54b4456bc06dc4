#pragma once

#include "core/data/subjectrows.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Writes the records handed to it on a thread of its own, one batch after
// another, so that whoever hands them over never waits for the disk. A
// record handed over again before its batch started replaces the one
// waiting: of a burst of keystrokes only the latest values may be written,
// but those always are.
class SaveWorker
{
public:
    // The values of one subject's record as they are to be saved.
    struct Record
    {
        QString subjectId;
        QStringList header;
        SubjectRows rows;
        QString filePath;
    };
    using Write = std::function<void(QList<Record> &batch)>;

    // write runs on the worker's thread, never twice at once.
    explicit SaveWorker(Write write);
    // Finishes what was handed over.
    ~SaveWorker();

    SaveWorker(const SaveWorker &) = delete;
    SaveWorker &operator=(const SaveWorker &) = delete;

    void hand(Record record);
    // Returns once everything handed over is written.
    void finish();

private:
    void run();

    const Write m_write;
    std::mutex m_mutex;
    std::condition_variable m_idle;
    QList<Record> m_waiting;
    bool m_running = false;
    // Started for a batch and ended once nothing waits; joined by the owner.
    std::thread m_thread;
};
