#pragma once

#include <QElapsedTimer>
#include <QRegExp>
#include <QString>

// The time the matching of one story may take. One search of a pattern
// cannot be stopped, so the loops over a story search through the deadline,
// which searches no more once the time is up; whatever they found then is
// incomplete.
class MatchDeadline
{
public:
    explicit MatchDeadline(int limitMs = storyLimitMs);

    bool hasPassed() const;
    // As pattern.indexIn(), or -1 without a search once the time is up and
    // -1 when this search used it up.
    int search(const QRegExp &pattern, const QString &text, int offset = 0,
               QRegExp::CaretMode caretMode = QRegExp::CaretAtZero) const;
    // As pattern.exactMatch(), or false once the time is up.
    bool exactMatch(const QRegExp &pattern, const QString &text) const;

    // The pattern of the first search refused or cut short; empty while the
    // time is not up.
    QString slowPattern() const { return m_slowPattern; }
    int limitMs() const { return m_limitMs; }

    // Far beyond what normal patterns take on the longest stories.
    static constexpr int storyLimitMs = 2000;

private:
    bool hasPassed(const QRegExp &pattern) const;

    QElapsedTimer m_timer;
    int m_limitMs;
    // Noted by the searches, which leave the deadline itself as it is.
    mutable QString m_slowPattern;
};
