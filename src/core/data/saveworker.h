#pragma once

#include "core/data/subjectrows.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Writes the records handed to it on a thread of its own, one batch after
// another, so that whoever hands them over never waits for the disk. A
// record handed over again before its batch started replaces the one
// waiting: of a burst of keystrokes only the latest values may be written,
// but those always are. A write may also give up its batch for newer values
// (see Superseded), so that the last keystroke of a burst does not wait
// for a whole write of the one before.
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
    // Whether newer values wait and the oldest values not yet on disk were
    // handed over so recently that they may wait for them; asked by a write
    // between its parts.
    using Superseded = std::function<bool()>;
    // Returns false when it gave the batch up because superseded() said so:
    // its values must then go with the next batch's write.
    using Write = std::function<bool(QList<Record> &batch, const Superseded &superseded)>;

    // write runs on the worker's thread, never twice at once.
    explicit SaveWorker(Write write);
    // Writes what was handed over, then ends the thread.
    ~SaveWorker();

    SaveWorker(const SaveWorker &) = delete;
    SaveWorker &operator=(const SaveWorker &) = delete;

    void hand(Record record);
    // Returns once everything handed over is written.
    void finish();

private:
    using Clock = std::chrono::steady_clock;
    // Values are given up for newer ones only while the oldest of them is
    // younger than this, so that steady typing into a file whose write takes
    // longer than the time between two keys still reaches the disk.
    static constexpr std::chrono::milliseconds longestGivingUp{1000};

    void run();
    bool isSuperseded() const;

    const Write m_write;
    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    std::condition_variable m_handed;
    QList<Record> m_waiting;
    // When the first of m_waiting was handed over.
    Clock::time_point m_waitingSince;
    // When the oldest values not yet on disk were handed over, while there are any.
    Clock::time_point m_unwrittenSince;
    bool m_unwritten = false;
    // While a batch is being written.
    bool m_writing = false;
    bool m_stopping = false;
    // Started with the first record handed over and kept until the worker
    // ends, so that typing starts no thread per pause.
    std::thread m_thread;
};
