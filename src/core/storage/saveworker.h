#pragma once

#include <QList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

// Writes the records handed to it on a thread of its own, one batch after
// another, so that whoever hands them over never waits for the disk. A
// record handed over again before its batch started replaces the one
// waiting: of a burst of keystrokes only the latest values may be written,
// but those always are. A write may also give up its batch for newer values
// (see Superseded), so that the last keystroke of a burst does not wait
// for a whole write of the one before. A Record is the values of one
// subject's record as they are to be saved, named by its subjectId.
template<typename Record>
class SaveWorker
{
public:
    // Whether newer values wait and the oldest values not yet on disk were
    // handed over so recently that they may wait for them; asked by a write
    // between its parts.
    using Superseded = std::function<bool()>;
    // Returns false when it gave the batch up because superseded() said so:
    // its values must then go with the next batch's write.
    using Write = std::function<bool(QList<Record> &batch, const Superseded &superseded)>;

    // write runs on the worker's thread, never twice at once.
    explicit SaveWorker(Write write)
        : m_write(std::move(write))
    {}
    // Writes what was handed over, then ends the thread.
    ~SaveWorker()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_handed.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    SaveWorker(const SaveWorker &) = delete;
    SaveWorker &operator=(const SaveWorker &) = delete;

    void hand(Record record)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto now = Clock::now();
        if (m_waiting.isEmpty())
            m_waitingSince = now;
        if (!m_unwritten) {
            m_unwritten = true;
            m_unwrittenSince = now;
        }
        Record *waiting = nullptr;
        for (Record &other : m_waiting) {
            if (other.subjectId == record.subjectId) {
                waiting = &other;
                break;
            }
        }
        if (waiting)
            *waiting = std::move(record);
        else
            m_waiting.push_back(std::move(record));
        if (!m_thread.joinable())
            m_thread = std::thread(&SaveWorker::run, this);
        m_handed.notify_one();
    }
    // Returns once everything handed over is written.
    void finish()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_writing && m_waiting.isEmpty(); });
    }

private:
    using Clock = std::chrono::steady_clock;
    // Values are given up for newer ones only while the oldest of them is
    // younger than this, so that steady typing into a file whose write takes
    // longer than the time between two keys still reaches the disk.
    static constexpr std::chrono::milliseconds longestGivingUp{1000};

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_handed.wait(lock, [this] { return m_stopping || !m_waiting.isEmpty(); });
            // What was handed over before the end is still written.
            if (m_waiting.isEmpty())
                return;
            m_writing = true;
            QList<Record> batch;
            batch.swap(m_waiting);
            lock.unlock();
            const bool done = m_write(batch, [this] { return isSuperseded(); });
            // The batch's copies of the values go here, not where the next one is taken.
            batch = QList<Record>();
            lock.lock();
            // Values given up stay unwritten until a later write takes them along.
            if (done) {
                m_unwritten = !m_waiting.isEmpty();
                m_unwrittenSince = m_waitingSince;
            }
            m_writing = false;
            if (m_waiting.isEmpty())
                m_idle.notify_all();
        }
    }

    bool isSuperseded() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return !m_waiting.isEmpty() && Clock::now() - m_unwrittenSince < longestGivingUp;
    }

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
