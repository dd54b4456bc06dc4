/*
 * Hands tasks through a queue guarded by one mutex to a single thread, which runs them in the
 * order posted.
 */
#include "core/history/journalworker.h"

#include <utility>

JournalWorker::~JournalWorker()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_posted.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void JournalWorker::post(std::function<void()> task)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
        if (!m_thread.joinable())
            m_thread = std::thread(&JournalWorker::run, this);
    }
    m_posted.notify_all();
}

bool JournalWorker::isCurrentThread() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.get_id() == std::this_thread::get_id();
}

void JournalWorker::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_posted.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        // Stopping alone does not end the loop: with three tasks still queued, all three run
        // before the destructor's join returns.
        if (m_tasks.empty())
            return;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        // Unlocked while the task runs, so that it can itself call post() or isCurrentThread()
        // without a deadlock.
        lock.unlock();
        task();
        lock.lock();
    }
}
