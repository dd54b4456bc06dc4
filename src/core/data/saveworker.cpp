/*
 * Collects records in m_waiting and writes them in batches on one thread. hand() fills the list
 * under m_mutex and wakes run() through m_handed; run() takes the whole list, writes it unlocked
 * and signals m_idle, on which finish() waits.
 */
#include "core/data/saveworker.h"

#include <algorithm>
#include <utility>

SaveWorker::SaveWorker(Write write)
    : m_write(std::move(write))
{}

SaveWorker::~SaveWorker()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_handed.notify_one();
    if (m_thread.joinable())
        m_thread.join();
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
    // A newer record takes the place of the waiting one of the same subject, so a batch holds a
    // subject at most once.
    const auto waiting =
        std::find_if(m_waiting.begin(), m_waiting.end(), [&record](const Record &other) {
            return other.subjectId == record.subjectId;
        });
    if (waiting != m_waiting.end())
        *waiting = std::move(record);
    else
        m_waiting.append(std::move(record));
    if (!m_thread.joinable())
        m_thread = std::thread(&SaveWorker::run, this);
    m_handed.notify_one();
}

void SaveWorker::finish()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_writing && m_waiting.isEmpty(); });
}

bool SaveWorker::isSuperseded() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // With newer records waiting, a batch may be given up while the oldest unwritten values are
    // 400 ms old, but no longer at 1000 ms.
    return !m_waiting.isEmpty() && Clock::now() - m_unwrittenSince < longestGivingUp;
}

void SaveWorker::run()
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
        // hand() and isSuperseded() lock m_mutex themselves, so the write has to run without it.
        lock.unlock();
        const bool done = m_write(batch, [this] { return isSuperseded(); });
        // The batch's copies of the values go here, not where the next one is taken.
        batch.clear();
        lock.lock();
        // Values given up stay unwritten until a later write takes them along.
        if (done) {
            // After a full write the oldest unwritten values are those handed over meanwhile,
            // since m_waitingSince.
            m_unwritten = !m_waiting.isEmpty();
            m_unwrittenSince = m_waitingSince;
        }
        m_writing = false;
        if (m_waiting.isEmpty())
            m_idle.notify_all();
    }
}
