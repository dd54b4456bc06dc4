#pragma once

#include "core/data/patternsearcher.h"

#include <QRegExp>
#include <QString>

#include <memory>

// The time the matching of one story may take. A search whose pattern can
// take long runs on the thread of a PatternSearcher, and the caller stops
// waiting for it at the deadline; every search asks the deadline first and
// searches no more once the time is up. Whatever was found then is incomplete.
//
// The time is up once the matching has used its limit of processor time, or
// once its time on the clock has passed: a busy machine that holds the
// matching up does not make a story slow, and nothing waits much longer.
class MatchDeadline
{
public:
    struct Limit
    {
        // NOLINTNEXTLINE(google-explicit-constructor): a limit is its time.
        Limit(int ms)
            : ms(ms)
            , clockMs(2 * ms)
        {}
        Limit(int ms, int clockMs)
            : ms(ms)
            , clockMs(clockMs)
        {}
        // Processor time.
        int ms;
        int clockMs;
    };

    // A deadline of its own searcher; searcher is shared by the deadlines of a
    // run or a window, so a search given up on holds up no other search.
    explicit MatchDeadline(Limit limit = commandLimit(),
                           std::shared_ptr<PatternSearcher> searcher = {});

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
    int limitMs() const { return m_limit.ms; }
    // The limit as the messages give it: "2", "0.1".
    static QString limitSeconds(int limitMs);

    // The limit of a story in a command, an export or a report: far beyond what
    // normal patterns take on the longest stories. QUILLMAR_MATCH_LIMIT_MS sets
    // another processor time, for tests that must not race the machine's
    // speed; the time on the clock stays.
    static Limit commandLimit();
    // The limit of a story shown in the window, whose thread waits no longer
    // than 100 ms.
    static Limit windowLimit();

private:
    bool hasPassed(const QRegExp &pattern) const;
    void giveUp(const QRegExp &pattern) const;
    PatternSearcher::Wait searchWait() const;
    double cpuSecondsUsed() const;
    PatternSearcher &searcher() const;

    PatternSearcher::Clock::time_point m_start;
    Limit m_limit;
    double m_cpuStart;
    // Noted by the searches, which leave the deadline itself as it is.
    mutable std::shared_ptr<PatternSearcher> m_searcher;
    mutable double m_searcherCpuSeconds = 0;
    mutable bool m_cutShort = false;
    mutable QString m_slowPattern;
};
