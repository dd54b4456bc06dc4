// How long a caller waits for one search that cannot finish in time: a story
// of 9,600 letters against the pattern (a|aa)+b, a search of about ten
// seconds here, under the window's limit and under a command's. Prints the
// longest wait of a few runs and what the search would take without a limit.

#include "core/data/matchdeadline.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

namespace {

double waitMs(const MatchDeadline &deadline, const QRegExp &pattern, const QString &text)
{
    QElapsedTimer timer;
    timer.start();
    deadline.search(pattern, text);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QRegExp pattern(QStringLiteral("(a|aa)+b"));
    const QString text(9600, QLatin1Char('a'));

    double window = 0;
    for (int run = 0; run < 3; ++run) {
        const auto searcher = std::make_shared<PatternSearcher>();
        window = std::max(
            window, waitMs(MatchDeadline(MatchDeadline::windowLimit(), searcher), pattern, text));
    }
    const double command =
        waitMs(MatchDeadline(MatchDeadline::commandLimit(), std::make_shared<PatternSearcher>()),
               pattern, text);
    std::printf("window's thread waits, 9,600 letters: %.1f ms (limit %d ms)\n", window,
                MatchDeadline::windowLimit().clockMs);
    std::printf("a command waits, 9,600 letters: %.1f ms (limit %d ms)\n", command,
                MatchDeadline::commandLimit().ms);
    std::fflush(stdout);
    // The searches given up on would go on for seconds.
    std::_Exit(0);
}
