#pragma once

#include <QRegExp>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// Searches with a user's pattern on a thread of its own, so that the caller
// can stop waiting for a search that takes too long: one QRegExp search
// cannot be stopped, and a pattern that repeats within a repetition can take
// seconds on one story. A search given up on runs to its end on that thread
// while the searcher refuses every further search; the caller then counts
// them as out of time.
class PatternSearcher
{
public:
    using Clock = std::chrono::steady_clock;

    PatternSearcher();
    ~PatternSearcher();

    PatternSearcher(const PatternSearcher &) = delete;
    PatternSearcher &operator=(const PatternSearcher &) = delete;

    // How long the caller waits: until the search has run cpuSeconds on the
    // searcher's thread once softUntil has passed, and never past hardUntil.
    // A busy machine holds up a search without it being slow.
    struct Wait
    {
        Clock::time_point softUntil;
        Clock::time_point hardUntil;
        double cpuSeconds = 0;
    };

    // pattern.indexIn(text, offset, caretMode), with pattern's captures as that
    // search left them; nothing when the caller stopped waiting, or when too
    // many searches given up on still run. cpuSeconds grows by the time
    // the search ran on the searcher's thread.
    std::optional<int> indexIn(const QRegExp &pattern, const QString &text, int offset,
                               QRegExp::CaretMode caretMode, const Wait &wait, double &cpuSeconds);
    // The same for pattern.exactMatch(text).
    std::optional<bool> exactMatch(const QRegExp &pattern, const QString &text, const Wait &wait,
                                   double &cpuSeconds);

    // Whether a search given up on still runs somewhere in the process. Its
    // thread must not meet the static destructors of a normal exit, so the
    // programs leave without them then.
    static bool searchesLeftRunning();

    // Whether a search with pattern in a text of textLength characters can
    // take long: the pattern refers back, or it repeats (a quantifier) and
    // the text is longer than a few words, unless its one repetition is of a
    // single atom after a character that atom cannot match (as in a code
    // syntax "=[code]"). Otherwise the engine's work grows with the text
    // alone, and a short text bounds the work of any repetition; such
    // searches need no thread of their own.
    static bool canTakeLong(const QRegExp &pattern, qsizetype textLength);
    static constexpr qsizetype shortText = 128;

    // The processor time the calling thread has used, in seconds; 0 where the
    // system does not say.
    static double threadCpuSeconds();

    struct Shared;

private:
    std::optional<int> run(const QRegExp &pattern, const QString &text, int offset,
                           QRegExp::CaretMode caretMode, bool exact, const Wait &wait,
                           double &cpuSeconds);

    std::shared_ptr<Shared> m_shared;
};
