/*
 * Starts the clock at construction, so the limit covers everything from then on.
 */
#include "core/coding/matchdeadline.h"

MatchDeadline::MatchDeadline(int limitMs)
    : m_limitMs(limitMs)
{
    m_timer.start();
}

bool MatchDeadline::hasPassed() const
{
    return m_timer.hasExpired(m_limitMs);
}
