/*
 * Compares two texts word by word by filling a table of common lengths from the end and then
 * walking it from the start. Time and memory grow with the product of the two word counts.
 */
#include "core/history/worddiff.h"

#include <QStringList>

#include <vector>

namespace WordDiff {

QList<Part> between(const QString &from, const QString &to)
{
    const QStringList a = from.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList b = to.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const size_t n = size_t(a.size());
    const size_t m = size_t(b.size());
    // common[i][j]: the longest common sequence of a from i and b from j.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    // Runs backwards because each cell needs its neighbours below and to the right; the extra row
    // and column of zeros stand for a used-up text.
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            common[i][j] = a.at(qsizetype(i)) == b.at(qsizetype(j))
                               ? common[i + 1][j + 1] + 1
                               : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    QList<Part> parts;
    size_t i = 0;
    size_t j = 0;
    // On a tie the removal comes first: "a b c" to "a x c" gives a kept, b removed, x added, c
    // kept.
    while (i < n || j < m) {
        if (i < n && j < m && a.at(qsizetype(i)) == b.at(qsizetype(j))) {
            parts.append({Part::Kept, a.at(qsizetype(i))});
            ++i;
            ++j;
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            parts.append({Part::Removed, a.at(qsizetype(i++))});
        } else {
            parts.append({Part::Added, b.at(qsizetype(j++))});
        }
    }
    return parts;
}

} // namespace WordDiff
