/*
 * Cuts a response into sentence spans in one pass from left to right. split() looks for a run of
 * end marks, then uses codeLengthAt() to pull the codes behind it into the same span. Each span
 * starts where the last one ended, blanks included, and indexAt() depends on that to find a
 * position's sentence by the starts alone.
 */
#include "core/coding/sentencesplitter.h"

#include "core/coding/codepatterns.h"
#include "core/data/matchdeadline.h"

#include <algorithm>

namespace {

bool isEndMark(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?');
}

bool hasText(const QString &text, int start, int end)
{
    for (int i = start; i < end; ++i) {
        if (!text.at(i).isSpace())
            return true;
    }
    return false;
}

} // namespace

SentenceSplitter::SentenceSplitter(const QStringList &codePatterns)
    : m_codeMatch(CodePatterns::codeMatch(codePatterns))
    , m_hasCodes(!codePatterns.isEmpty() && m_codeMatch.isValid())
{}

int SentenceSplitter::codeLengthAt(const QString &text, int position,
                                   const MatchDeadline &deadline) const
{
    if (!m_hasCodes || position >= text.size())
        return 0;
    // The search may find a code further on; only one that starts exactly at position counts as
    // following the end mark.
    if (deadline.search(m_codeMatch, text, position, QRegExp::CaretAtOffset) != position)
        return 0;
    return m_codeMatch.matchedLength();
}

QList<SentenceSpan> SentenceSplitter::split(const QString &text,
                                            const MatchDeadline &deadline) const
{
    QList<SentenceSpan> sentences;
    int start = 0;
    int i = 0;
    const int size = text.size();
    while (i < size) {
        if (!isEndMark(text.at(i))) {
            ++i;
            continue;
        }
        int runEnd = i;
        while (runEnd < size && isEndMark(text.at(runEnd)))
            ++runEnd;
        // An end mark with text right behind it, as in "3.5", does not end the sentence.
        if (runEnd < size && !text.at(runEnd).isSpace()) {
            i = runEnd;
            continue;
        }
        // Codes after the end mark, each preceded only by white space, join it.
        int end = runEnd;
        // With "=ach1" as a code, "Ja. =ach1 Nein." moves end from 3 to 9 and gives the spans 0 to
        // 9 and 9 to 15. A match of length 0 must leave the loop, or it would never end.
        for (;;) {
            int next = end;
            while (next < size && text.at(next).isSpace())
                ++next;
            const int length = codeLengthAt(text, next, deadline);
            if (length <= 0)
                break;
            end = next + length;
        }
        if (hasText(text, start, end))
            sentences.append({start, end});
        start = end;
        i = end;
    }
    // Text after the last end mark is a sentence too, unless it is blank.
    if (hasText(text, start, size))
        sentences.append({start, size});
    return sentences;
}

// For starts 0 and 9, position 4 gives 0 and position 9 gives 1. An empty list also gives 0, so
// callers must check for that before using the index.
int SentenceSplitter::indexAt(const QList<SentenceSpan> &sentences, int position)
{
    const auto after =
        std::upper_bound(sentences.cbegin(), sentences.cend(), position,
                         [](int value, const SentenceSpan &span) { return value < span.start; });
    return std::max(0, int(after - sentences.cbegin()) - 1);
}
