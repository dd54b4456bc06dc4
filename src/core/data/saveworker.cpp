#include "core/data/saveworker.h"

#include <algorithm>
#include <utility>

SaveWorker::SaveWorker(Write write)
    : m_write(std::move(write))
{}

SaveWorker::~SaveWorker()
{
    finish();
}

void SaveWorker::hand(Record record)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto now = Clock::now();
    if (m_waiting.isEmpty())
        m_waitingSince = now;
    if (!m_unwritten) {
        m_unwritten = true;
        m_unwrittenSince = now;
    }
    const auto waiting =
        std::find_if(m_waiting.begin(), m_waiting.end(), [&record](const Record &other) {
            return other.subjectId == record.subjectId;
        });
    if (waiting != m_waiting.end())
        *waiting = std::move(record);
    else
        m_waiting.append(std::move(record));
    if (m_running)
        return;
    // A thread that found nothing more to do has ended or is ending.
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    m_thread = std::thread(&SaveWorker::run, this);
}

void SaveWorker::finish()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_running; });
    }
    if (m_thread.joinable())
        m_thread.join();
}

bool SaveWorker::isSuperseded() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return !m_waiting.isEmpty() && Clock::now() - m_unwrittenSince < longestGivingUp;
}

void SaveWorker::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_waiting.isEmpty()) {
        QList<Record> batch;
        batch.swap(m_waiting);
        lock.unlock();
        const bool done = m_write(batch, [this] { return isSuperseded(); });
        // The batch's copies of the values go here, not where the next one is taken.
        batch.clear();
        lock.lock();
        // Values given up stay unwritten until a later write takes them along.
        if (done) {
            m_unwritten = !m_waiting.isEmpty();
            m_unwrittenSince = m_waitingSince;
        }
    }
    m_running = false;
    m_idle.notify_all();
}
