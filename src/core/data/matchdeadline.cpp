/*
 * Brackets each search with two clock checks, one refusing it when the time is up, one dropping a
 * result that came too late.
 */
#include "core/data/matchdeadline.h"

MatchDeadline::MatchDeadline(int limitMs)
    : m_limitMs(limitMs)
{
    m_timer.start();
}

bool MatchDeadline::hasPassed() const
{
    return m_timer.hasExpired(m_limitMs);
}

int MatchDeadline::search(const QRegExp &pattern, const QString &text, int offset,
                          QRegExp::CaretMode caretMode) const
{
    if (hasPassed(pattern))
        return -1;
    const int position = pattern.indexIn(text, offset, caretMode);
    return hasPassed(pattern) ? -1 : position;
}

bool MatchDeadline::exactMatch(const QRegExp &pattern, const QString &text) const
{
    if (hasPassed(pattern))
        return false;
    const bool matches = pattern.exactMatch(text);
    return !hasPassed(pattern) && matches;
}

bool MatchDeadline::hasPassed(const QRegExp &pattern) const
{
    if (!hasPassed())
        return false;
    // Only the first pattern to meet the limit is kept; searches refused afterwards do not replace
    // it.
    if (m_slowPattern.isEmpty())
        m_slowPattern = pattern.pattern();
    return true;
}
