#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Runs a journal's slow work (its first start, the checkpoints of its log)
// one task after another on a thread of its own, so that the thread that
// types never waits for the disk. The thread is made at the first task and
// lives as long as the worker; journals that are only read never make one.
class JournalWorker
{
public:
    JournalWorker() = default;
    // Finishes the tasks handed over.
    ~JournalWorker();

    JournalWorker(const JournalWorker &) = delete;
    JournalWorker &operator=(const JournalWorker &) = delete;

    void post(std::function<void()> task);
    // Whether the caller runs on the worker's thread, where waiting for the
    // worker would never end.
    bool isCurrentThread() const;

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::thread m_thread;
};
