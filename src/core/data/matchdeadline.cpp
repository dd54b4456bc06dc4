/*
 * Runs regular expression searches under a processor time limit and a clock limit. Both search()
 * and exactMatch() test the deadline, run quick patterns on the calling thread and hand the others
 * to the searcher, then test again, so that a result that comes too late is dropped. Giving up
 * sets m_cutShort, which keeps the deadline passed from then on.
 */
#include "core/data/matchdeadline.h"

namespace {

MatchDeadline::Limit limitFromEnvironment(MatchDeadline::Limit fallback)
{
    // Unset, non-numeric, zero or negative values leave fallback unchanged. With 500 set,
    // commandLimit() gives 500 ms of processor time and still 4000 ms on the clock.
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("QUILLMAR_MATCH_LIMIT_MS", &ok);
    return ok && ms > 0 ? MatchDeadline::Limit(ms, fallback.clockMs) : fallback;
}

} // namespace

MatchDeadline::MatchDeadline(Limit limit, std::shared_ptr<PatternSearcher> searcher)
    : m_start(PatternSearcher::Clock::now())
    , m_limit(limit)
    , m_cpuStart(PatternSearcher::threadCpuSeconds())
    , m_searcher(std::move(searcher))
{}

MatchDeadline::Limit MatchDeadline::commandLimit()
{
    return limitFromEnvironment(Limit(2000, 4000));
}

MatchDeadline::Limit MatchDeadline::windowLimit()
{
    return limitFromEnvironment(Limit(50, 100));
}

QString MatchDeadline::limitSeconds(int limitMs)
{
    // Dividing by 1000.0 keeps the fraction: 50 gives "0.05", not "0".
    return QString::number(limitMs / 1000.0);
}

double MatchDeadline::cpuSecondsUsed() const
{
    return PatternSearcher::threadCpuSeconds() - m_cpuStart + m_searcherCpuSeconds;
}

bool MatchDeadline::hasPassed() const
{
    if (m_cutShort)
        return true;
    const auto elapsed = PatternSearcher::Clock::now() - m_start;
    // Below the smaller limit, processor time is not even read. With 2000 and 4000, the first 2000
    // ms return here; after that, 2000 ms of processor time or 4000 ms on the clock ends it.
    if (elapsed < std::chrono::milliseconds(std::min(m_limit.ms, m_limit.clockMs)))
        return false;
    return elapsed >= std::chrono::milliseconds(m_limit.clockMs) ||
           cpuSecondsUsed() * 1000 >= m_limit.ms;
}

PatternSearcher &MatchDeadline::searcher() const
{
    if (!m_searcher)
        m_searcher = std::make_shared<PatternSearcher>();
    return *m_searcher;
}

int MatchDeadline::search(const QRegExp &pattern, const QString &text, int offset,
                          QRegExp::CaretMode caretMode) const
{
    if (hasPassed(pattern))
        return -1;
    if (!PatternSearcher::canTakeLong(pattern, text.size() - offset)) {
        const int position = pattern.indexIn(text, offset, caretMode);
        return hasPassed(pattern) ? -1 : position;
    }
    const std::optional<int> position =
        searcher().indexIn(pattern, text, offset, caretMode, searchWait(), m_searcherCpuSeconds);
    // No value means the search was given up on; a held -1 is a plain miss and leaves the deadline
    // running.
    if (!position) {
        giveUp(pattern);
        return -1;
    }
    return hasPassed(pattern) ? -1 : *position;
}

bool MatchDeadline::exactMatch(const QRegExp &pattern, const QString &text) const
{
    if (hasPassed(pattern))
        return false;
    if (!PatternSearcher::canTakeLong(pattern, text.size())) {
        const bool matches = pattern.exactMatch(text);
        return !hasPassed(pattern) && matches;
    }
    const std::optional<bool> matches =
        searcher().exactMatch(pattern, text, searchWait(), m_searcherCpuSeconds);
    if (!matches) {
        giveUp(pattern);
        return false;
    }
    return !hasPassed(pattern) && *matches;
}

void MatchDeadline::giveUp(const QRegExp &pattern) const
{
    m_cutShort = true;
    if (m_slowPattern.isEmpty())
        m_slowPattern = pattern.pattern();
}

PatternSearcher::Wait MatchDeadline::searchWait() const
{
    const auto soft = std::chrono::milliseconds(std::min(m_limit.ms, m_limit.clockMs));
    // With limits 50 and 100 and 20 ms of processor time used, the wait gets start + 50 ms, start
    // + 100 ms and 0.03 seconds.
    return {m_start + soft, m_start + std::chrono::milliseconds(m_limit.clockMs),
            m_limit.ms / 1000.0 - cpuSecondsUsed()};
}

bool MatchDeadline::hasPassed(const QRegExp &pattern) const
{
    if (!hasPassed())
        return false;
    if (m_slowPattern.isEmpty())
        m_slowPattern = pattern.pattern();
    return true;
}
