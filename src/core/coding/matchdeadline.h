#pragma once

#include <QElapsedTimer>

// The time the matching of one story may take. One search of a pattern
// cannot be stopped, so the loops over a story ask between searches and stop
// once the time is up.
class MatchDeadline
{
public:
    explicit MatchDeadline(int limitMs = storyLimitMs);

    bool hasPassed() const;

    // Far beyond what normal patterns take on the longest stories.
    static constexpr int storyLimitMs = 2000;

private:
    QElapsedTimer m_timer;
    int m_limitMs;
};
