#pragma once

#include <QRegExp>
#include <QString>

// Times a user's pattern on test strings built from its own literal
// characters: each character repeated at growing lengths, once alone and once
// followed by a character the pattern cannot end on, which makes a backtracking
// search try every way of splitting the run. A pattern with nested repetition
// or back-references then takes longer with each character; a normal one does
// not. The lengths grow by one at first and later by an eighth, and the check
// stops at the first string that takes longer than the limit, so the check
// itself takes at most a few limits, whatever the pattern. A search over the
// limit is timed once more before the pattern counts as slow.
class SlowPatternCheck
{
public:
    explicit SlowPatternCheck(int limitMs = defaultLimitMs);

    // Whether one search for pattern in a test string took longer than the limit.
    bool isSlow(const QRegExp &pattern) const;

    // About what a long story is matched in at most once per keystroke.
    static constexpr int defaultLimitMs = 200;
    // About the length of a long story.
    static constexpr int longestTestString = 4000;

private:
    bool searchTakesTooLong(const QRegExp &pattern, const QString &text) const;

    int m_limitMs;
};
