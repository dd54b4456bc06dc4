#include "core/data/patternsearcher.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(Q_OS_UNIX)
#include <pthread.h>
#include <time.h>
#endif

namespace {

std::atomic<int> searchesGivenUp{0};
// Each one keeps a processor busy until its search ends; past these, a
// pattern that can take long is not searched at all.
constexpr int maxSearchesGivenUp = 4;
constexpr auto spinTime = std::chrono::microseconds(50);

#if defined(Q_OS_UNIX)
double seconds(const timespec &time)
{
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}
#endif

} // namespace

// Everything the searcher's thread uses, kept alive by that thread as long as
// it runs: a searcher can go away while its thread finishes a search.
struct PatternSearcher::Shared
{
    std::mutex mutex;
    std::condition_variable changed;
    std::thread thread;
#if defined(Q_OS_UNIX)
    clockid_t threadClock{};
    bool hasThreadClock = false;
#endif
    bool quit = false;
    // The caller stopped waiting for the search that runs.
    bool givenUp = false;
    quint64 searchNumber = 0;
    quint64 doneNumber = 0;
    // searchNumber and doneNumber for the spins, which hold no lock.
    std::atomic<quint64> posted{0};
    std::atomic<quint64> finished{0};
    bool sleeping = false;
    // The thread's processor time when it began the search; negative before.
    double searchCpuStart = -1;

    QRegExp pattern;
    QString text;
    int offset = 0;
    QRegExp::CaretMode caretMode = QRegExp::CaretAtZero;
    bool exact = false;
    int position = -1;
    double cpuSeconds = 0;

    void serve();
    double searchCpuSeconds() const;
};

void PatternSearcher::Shared::serve()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        // A run searches story after story: a short spin keeps the next search
        // from waiting for the thread to wake.
        lock.unlock();
        const auto spinUntil = Clock::now() + spinTime;
        while (posted.load(std::memory_order_acquire) == doneNumber && Clock::now() < spinUntil)
            std::this_thread::yield();
        lock.lock();
        sleeping = true;
        changed.wait(lock, [this] { return quit || doneNumber < searchNumber; });
        sleeping = false;
        if (doneNumber == searchNumber)
            return;
        if (givenUp) {
            --searchesGivenUp;
            return;
        }
        QRegExp search = pattern;
        const QString searched = text;
        const double cpuBefore = threadCpuSeconds();
        searchCpuStart = cpuBefore;
        lock.unlock();
        const int found = exact ? (search.exactMatch(searched) ? 0 : -1)
                                : search.indexIn(searched, offset, caretMode);
        const double cpuAfter = threadCpuSeconds();
        lock.lock();
        pattern = search;
        position = found;
        cpuSeconds = cpuAfter - cpuBefore;
        searchCpuStart = -1;
        doneNumber = searchNumber;
        finished.store(doneNumber, std::memory_order_release);
        if (givenUp) {
            givenUp = false;
            --searchesGivenUp;
        }
        changed.notify_all();
        if (quit)
            return;
    }
}

// Read by the waiting caller while the search runs.
double PatternSearcher::Shared::searchCpuSeconds() const
{
#if defined(Q_OS_UNIX)
    timespec now{};
    if (hasThreadClock && searchCpuStart >= 0 && clock_gettime(threadClock, &now) == 0)
        return seconds(now) - searchCpuStart;
#endif
    return 0;
}

PatternSearcher::PatternSearcher()
    : m_shared(std::make_shared<Shared>())
{}

PatternSearcher::~PatternSearcher()
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    if (!m_shared->thread.joinable())
        return;
    m_shared->quit = true;
    m_shared->changed.notify_all();
    lock.unlock();
    m_shared->thread.join();
}

std::optional<int> PatternSearcher::indexIn(const QRegExp &pattern, const QString &text, int offset,
                                            QRegExp::CaretMode caretMode, const Wait &wait,
                                            double &cpuSeconds)
{
    return run(pattern, text, offset, caretMode, false, wait, cpuSeconds);
}

std::optional<bool> PatternSearcher::exactMatch(const QRegExp &pattern, const QString &text,
                                                const Wait &wait, double &cpuSeconds)
{
    const std::optional<int> position =
        run(pattern, text, 0, QRegExp::CaretAtZero, true, wait, cpuSeconds);
    if (!position)
        return std::nullopt;
    return *position == 0;
}

std::optional<int> PatternSearcher::run(const QRegExp &pattern, const QString &text, int offset,
                                        QRegExp::CaretMode caretMode, bool exact, const Wait &wait,
                                        double &cpuSeconds)
{
    if (searchesGivenUp.load() >= maxSearchesGivenUp)
        return std::nullopt;
    Shared &shared = *m_shared;
    std::unique_lock<std::mutex> lock(shared.mutex);
    if (!shared.thread.joinable()) {
        std::shared_ptr<Shared> kept = m_shared;
        shared.thread = std::thread([kept] { kept->serve(); });
#if defined(Q_OS_UNIX)
        shared.hasThreadClock =
            pthread_getcpuclockid(shared.thread.native_handle(), &shared.threadClock) == 0;
#endif
    }
    shared.pattern = pattern;
    shared.text = text;
    shared.offset = offset;
    shared.caretMode = caretMode;
    shared.exact = exact;
    const quint64 number = ++shared.searchNumber;
    shared.posted.store(number, std::memory_order_release);
    if (shared.sleeping)
        shared.changed.notify_all();
    lock.unlock();
    // Most searches take microseconds: a short spin spares two wake-ups.
    const auto spinUntil = std::min(Clock::now() + spinTime, wait.softUntil);
    while (shared.finished.load(std::memory_order_acquire) < number && Clock::now() < spinUntil)
        std::this_thread::yield();
    lock.lock();

    const auto done = [&] {
        return shared.doneNumber >= number;
    };
    bool finished = done() || shared.changed.wait_until(lock, wait.softUntil, done);
    // Past the soft limit the search goes on while it has not used its time.
    const auto step = std::max<Clock::duration>((wait.hardUntil - wait.softUntil) / 16,
                                                std::chrono::milliseconds(1));
    while (!finished && Clock::now() < wait.hardUntil &&
           shared.searchCpuSeconds() < wait.cpuSeconds)
        finished =
            shared.changed.wait_until(lock, std::min(Clock::now() + step, wait.hardUntil), done);
    if (!finished) {
        cpuSeconds += shared.searchCpuSeconds();
        // The thread ends once its search is done; the next search gets a
        // thread of its own.
        shared.givenUp = true;
        shared.quit = true;
        ++searchesGivenUp;
        shared.thread.detach();
        lock.unlock();
        m_shared = std::make_shared<Shared>();
        return std::nullopt;
    }
    cpuSeconds += shared.cpuSeconds;
    // QRegExp keeps its captures in the object even for a const search; the
    // caller reads them from its own pattern as after pattern.indexIn().
    const_cast<QRegExp &>(pattern) = shared.pattern;
    shared.pattern = QRegExp();
    shared.text.clear();
    return shared.position;
}

bool PatternSearcher::searchesLeftRunning()
{
    return searchesGivenUp.load() > 0;
}

namespace {

// One piece of a regular expression, as far as the search's cost goes.
struct Atom
{
    // Where it stands in the pattern; empty for none.
    qsizetype start = 0;
    qsizetype length = 0;
    // A plain character, which matches itself only.
    bool literal = false;
    // The end of a group, which a quantifier then repeats whole.
    bool groupEnd = false;
};

// How a pattern repeats: its quantifiers, whether one repeats a group or one
// takes more than a single atom, and what stands before the only one.
struct Repetition
{
    int quantifiers = 0;
    bool refersBack = false;
    bool alternates = false;
    bool repeatsGroup = false;
    Atom repeated;
    Atom before;
};

Repetition repetitionOf(const QString &pattern)
{
    Repetition repetition;
    Atom previous;
    Atom beforePrevious;
    const auto add = [&](const Atom &atom) {
        beforePrevious = previous;
        previous = atom;
    };
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 < n && pattern.at(i + 1).isDigit() && pattern.at(i + 1) != QLatin1Char('0'))
                repetition.refersBack = true;
            const QChar escaped = i + 1 < n ? pattern.at(i + 1) : QChar();
            add({i, 2, !escaped.isLetterOrNumber(), false});
            ++i;
        } else if (c == QLatin1Char('[')) {
            qsizetype end = i + 1;
            if (end < n && pattern.at(end) == QLatin1Char('^'))
                ++end;
            if (end < n && pattern.at(end) == QLatin1Char(']'))
                ++end;
            while (end < n && pattern.at(end) != QLatin1Char(']'))
                end += pattern.at(end) == QLatin1Char('\\') ? 2 : 1;
            add({i, end - i + 1, false, false});
            i = end;
        } else if (c == QLatin1Char('(')) {
            // (?: (?= (?! open a group of their own kind.
            if (i + 1 < n && pattern.at(i + 1) == QLatin1Char('?'))
                i += 2;
            previous = beforePrevious = Atom();
        } else if (c == QLatin1Char(')')) {
            add({i, 0, false, true});
        } else if (c == QLatin1Char('|')) {
            repetition.alternates = true;
            previous = beforePrevious = Atom();
        } else if (c == QLatin1Char('*') || c == QLatin1Char('+') || c == QLatin1Char('?') ||
                   c == QLatin1Char('{')) {
            if (c == QLatin1Char('{')) {
                while (i < n && pattern.at(i) != QLatin1Char('}'))
                    ++i;
            }
            ++repetition.quantifiers;
            repetition.repeatsGroup = repetition.repeatsGroup || previous.groupEnd;
            repetition.repeated = previous;
            repetition.before = beforePrevious;
            previous = beforePrevious = Atom();
        } else {
            const bool plain =
                c != QLatin1Char('.') && c != QLatin1Char('^') && c != QLatin1Char('$');
            add({i, 1, plain, false});
        }
    }
    return repetition;
}

} // namespace

bool PatternSearcher::canTakeLong(const QRegExp &pattern, qsizetype textLength)
{
    if (pattern.patternSyntax() == QRegExp::FixedString)
        return false;
    const QString text = pattern.pattern();
    // Most patterns searched (the codes, counted words) neither repeat nor
    // refer back: one look at their characters tells.
    const bool mayRepeat = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('*') || c == QLatin1Char('+') || c == QLatin1Char('?') ||
               c == QLatin1Char('{') || c == QLatin1Char('\\');
    });
    if (!mayRepeat)
        return false;
    const bool regExp =
        pattern.patternSyntax() == QRegExp::RegExp || pattern.patternSyntax() == QRegExp::RegExp2;
    const Repetition repetition = repetitionOf(text);
    // A back-reference makes the engine try every way of matching.
    if (regExp && repetition.refersBack)
        return true;
    if (repetition.quantifiers == 0 || textLength <= shortText)
        return false;
    // One repeated atom after a character it cannot match (the "=" before
    // the letters of "=ach1"): every match begins at that character and
    // repeats over a run that no other match shares, so the work grows with
    // the text alone.
    const bool linear = regExp && repetition.quantifiers == 1 && !repetition.alternates &&
                        !repetition.repeatsGroup && repetition.repeated.length > 0 &&
                        repetition.before.literal &&
                        !QRegExp(text.mid(repetition.repeated.start, repetition.repeated.length),
                                 pattern.caseSensitivity())
                             .exactMatch(text.mid(repetition.before.start, 1));
    return !linear;
}

double PatternSearcher::threadCpuSeconds()
{
#if defined(Q_OS_UNIX)
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0)
        return seconds(now);
#endif
    return 0;
}
