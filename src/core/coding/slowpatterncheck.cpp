#include "core/coding/slowpatterncheck.h"

#include "core/data/patternsearcher.h"

#include <QSet>

namespace {

// A test string of slow patterns needs the characters the pattern repeats;
// the letters and digits of the pattern stand for them (escapes like \w and
// \d bring their own letter, which is as good a guess as any). A blank and a
// dot stand for what code syntaxes put around codes.
QString testCharacters(const QString &pattern)
{
    QString characters;
    QSet<QChar> seen;
    for (const QChar c : pattern + QStringLiteral(" .")) {
        if ((c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('.')) &&
            !seen.contains(c)) {
            seen.insert(c);
            characters.append(c);
        }
    }
    return characters;
}

} // namespace

SlowPatternCheck::SlowPatternCheck(int limitMs)
    : m_limitMs(limitMs)
{}

bool SlowPatternCheck::isSlow(const QRegExp &pattern) const
{
    if (!pattern.isValid() || pattern.isEmpty())
        return false;
    // A character that no pattern of letters ends on makes the search fail
    // at the very end of the run, after trying it all.
    const QChar stopper(0x1);
    const QString characters = testCharacters(pattern.pattern());
    for (int length = 1; length <= longestTestString; length += qMax(1, length / 8)) {
        for (const QChar c : characters) {
            const QString run(length, c);
            if (searchTakesTooLong(pattern, run) || searchTakesTooLong(pattern, run + stopper))
                return true;
        }
    }
    return false;
}

// Timed in processor time, which a busy machine does not stretch; a slow
// pattern is slow twice.
bool SlowPatternCheck::searchTakesTooLong(const QRegExp &pattern, const QString &text) const
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        QRegExp search(pattern);
        const double start = PatternSearcher::threadCpuSeconds();
        search.indexIn(text);
        if ((PatternSearcher::threadCpuSeconds() - start) * 1000 <= m_limitMs)
            return false;
    }
    return true;
}
