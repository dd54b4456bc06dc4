#include "core/coding/sentencesplitter.h"

#include "core/coding/codepatterns.h"
#include "core/data/matchdeadline.h"

#include <algorithm>

namespace {

bool isEndMark(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') ||
           c == QChar(0x2026);
}

// "。", "！" and "？" end a sentence with no blank after them.
bool isFullWidthEndMark(QChar c)
{
    return c == QChar(0x3002) || c == QChar(0xFF01) || c == QChar(0xFF1F);
}

// Quotes and brackets that close what the end mark ended, in the usual
// English, German, French and East Asian forms.
bool isCloser(QChar c)
{
    switch (c.unicode()) {
    case u'"':
    case u'\'':
    case u')':
    case u']':
    case u'}':
    case 0x00BB: // »
    case 0x00AB: // «
    case 0x2018: // ‘
    case 0x2019: // ’
    case 0x201C: // “
    case 0x201D: // ”
    case 0x203A: // ›
    case 0x2039: // ‹
    case 0x300D: // 」
    case 0x300F: // 』
    case 0x3011: // 】
    case 0xFF09: // ）
        return true;
    default:
        return false;
    }
}

// The opening bracket of a closing one; none for any other character.
QChar openingOf(QChar c)
{
    switch (c.unicode()) {
    case u')':
        return QLatin1Char('(');
    case u']':
        return QLatin1Char('[');
    case u'}':
        return QLatin1Char('{');
    case 0xFF09: // ）
        return QChar(0xFF08);
    default:
        return QChar();
    }
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

bool isWordUnit(QChar c)
{
    return c.isLetterOrNumber();
}

// Chinese and Japanese text has no blanks: a code right before such a
// character ends where the character starts.
bool standsAlone(QChar c)
{
    const QChar::Script script = c.script();
    return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
           script == QChar::Script_Katakana;
}

} // namespace

// The legal codes of a text, in text order, each [start, end).
struct SentenceSplitter::CodeSpans
{
    QList<std::pair<int, int>> spans;

    // The end of the code starting at position, or -1 when none starts there.
    int endAt(int position) const
    {
        const auto found = std::lower_bound(
            spans.cbegin(), spans.cend(), position,
            [](const std::pair<int, int> &span, int value) { return span.first < value; });
        return found != spans.cend() && found->first == position ? found->second : -1;
    }

    bool covers(int position) const
    {
        const auto after = std::upper_bound(
            spans.cbegin(), spans.cend(), position,
            [](int value, const std::pair<int, int> &span) { return value < span.first; });
        return after != spans.cbegin() && std::prev(after)->second > position;
    }

    bool hasWords(const QString &text, int start, int end) const
    {
        for (int i = start; i < end; ++i) {
            const int codeEnd = endAt(i);
            if (codeEnd > i)
                i = codeEnd - 1;
            else if (isWordUnit(text.at(i)))
                return true;
        }
        return false;
    }
};

SentenceSplitter::SentenceSplitter(const QStringList &codePatterns,
                                   const Abbreviations &abbreviations)
    : m_codeMatch(CodePatterns::codeMatch(codePatterns))
    , m_hasCodes(!codePatterns.isEmpty() && m_codeMatch.isValid())
    , m_abbreviations(abbreviations)
{}

bool SentenceSplitter::endsNoSentence(const QString &text, int markStart, int markEnd, int next,
                                      const CodeSpans &codes) const
{
    const int size = int(text.size());
    // The first character of what follows, past blanks and codes.
    for (;;) {
        while (next < size && isBlank(text.at(next)))
            ++next;
        const int codeEnd = next < size ? codes.endAt(next) : -1;
        if (codeEnd <= next)
            break;
        next = codeEnd;
    }
    const QChar following = next < size ? text.at(next) : QChar();

    if (markEnd - markStart == 1 && text.at(markStart) == QLatin1Char('.')) {
        // The word the full stop ends, with the full stops inside it ("z.B").
        int wordStart = markStart;
        while (wordStart > 0 &&
               (text.at(wordStart - 1).isLetter() || text.at(wordStart - 1).isMark() ||
                (text.at(wordStart - 1) == QLatin1Char('.') && wordStart - 1 > 0 &&
                 text.at(wordStart - 2).isLetter())))
            --wordStart;
        if (wordStart < markStart &&
            (wordStart == 0 || !text.at(wordStart - 1).isLetterOrNumber())) {
            const QStringView word = QStringView(text).mid(wordStart, markStart - wordStart);
            // Initials and runs of them ("A.", "e.g."); "I" ends many a sentence.
            bool initials = true;
            for (qsizetype k = 0; k < word.size(); k += 2) {
                if (!word.at(k).isLetter() ||
                    (k + 1 < word.size() && word.at(k + 1) != QLatin1Char('.')))
                    initials = false;
            }
            if (initials && word.size() % 2 == 1 && word != QLatin1String("I") &&
                word != QLatin1String("i"))
                return true;
            if (m_abbreviations.contains(QStringView(text).mid(wordStart, markEnd - wordStart)))
                return true;
        }
        // An ordinal number before a word ("der 2. Weltkrieg"); a year ends a sentence.
        int numberStart = markStart;
        while (numberStart > 0 && text.at(numberStart - 1).isDigit())
            --numberStart;
        const int digits = markStart - numberStart;
        if (digits >= 1 && digits <= 3 &&
            (numberStart == 0 || !text.at(numberStart - 1).isLetterOrNumber()) &&
            following.isLetter())
            return true;
        return false;
    }

    // An ellipsis, as "..." or "…", and nothing else.
    bool ellipsis = markEnd - markStart > 1 || text.at(markStart) == QChar(0x2026);
    for (int k = markStart; k < markEnd && ellipsis; ++k)
        ellipsis = text.at(k) == QLatin1Char('.') || text.at(k) == QChar(0x2026);
    return ellipsis && following.isLower();
}

// Whether a bracket after the mark closes one opened after words of the
// sentence: "sein?!)" and "nie(!)" end an aside, not the sentence.
bool SentenceSplitter::closesAside(const QString &text, int sentenceStart, int markStart,
                                   int markEnd, int after, const CodeSpans &codes)
{
    int closing = -1;
    for (int k = markEnd; k < after && closing < 0; ++k) {
        if (openingOf(text.at(k)) != QChar())
            closing = k;
    }
    if (closing < 0)
        return false;
    const QChar opening = openingOf(text.at(closing));
    for (int k = markStart - 1; k >= sentenceStart; --k) {
        if (text.at(k) == opening)
            return codes.hasWords(text, sentenceStart, k);
    }
    return false;
}

int SentenceSplitter::joinedEnd(const QString &text, int end, const CodeSpans &codes) const
{
    const int size = int(text.size());
    for (;;) {
        int next = end;
        while (next < size && isBlank(text.at(next)))
            ++next;
        if (next >= size)
            break;
        // A piece up to the next blank without words of its own (codes,
        // brackets, punctuation) belongs to the sentence before.
        int pieceEnd = next;
        bool words = false;
        while (pieceEnd < size && !isBlank(text.at(pieceEnd))) {
            const int codeEnd = codes.endAt(pieceEnd);
            if (codeEnd > pieceEnd) {
                pieceEnd = codeEnd;
                if (pieceEnd < size && standsAlone(text.at(pieceEnd)))
                    break;
                continue;
            }
            if (isWordUnit(text.at(pieceEnd))) {
                words = true;
                break;
            }
            ++pieceEnd;
        }
        if (words || pieceEnd == next)
            break;
        end = pieceEnd;
    }
    return end;
}

QList<SentenceSpan> SentenceSplitter::split(const QString &text,
                                            const MatchDeadline &deadline) const
{
    const int size = int(text.size());
    CodeSpans codes;
    if (m_hasCodes) {
        for (int position = deadline.search(m_codeMatch, text); position >= 0;) {
            const int length = m_codeMatch.matchedLength();
            if (length > 0)
                codes.spans.append({position, position + length});
            position = deadline.search(m_codeMatch, text, position + qMax(length, 1));
        }
    }

    QList<SentenceSpan> pieces;
    int start = 0;
    int i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        const bool fullWidth = isFullWidthEndMark(c);
        if ((!fullWidth && !isEndMark(c)) || codes.covers(i)) {
            ++i;
            continue;
        }
        int markEnd = i;
        bool anyFullWidth = false;
        while (markEnd < size &&
               (isEndMark(text.at(markEnd)) || isFullWidthEndMark(text.at(markEnd)))) {
            anyFullWidth = anyFullWidth || isFullWidthEndMark(text.at(markEnd));
            ++markEnd;
        }
        int after = markEnd;
        while (after < size && isCloser(text.at(after)))
            ++after;
        if ((!anyFullWidth && after < size && !isBlank(text.at(after))) ||
            (!anyFullWidth && endsNoSentence(text, i, markEnd, after, codes)) ||
            closesAside(text, start, i, markEnd, after, codes)) {
            i = markEnd;
            continue;
        }
        const int end = joinedEnd(text, after, codes);
        pieces.append({start, end});
        start = end;
        i = end;
    }
    if (start < size)
        pieces.append({start, size});

    // Pieces without words join the sentence before, or at the start the one
    // after; a text without any words is one sentence if it holds anything.
    QList<SentenceSpan> sentences;
    int pendingStart = -1;
    int pendingEnd = -1;
    for (SentenceSpan piece : std::as_const(pieces)) {
        bool blank = true;
        for (int k = piece.start; k < piece.end && blank; ++k)
            blank = isBlank(text.at(k));
        if (blank)
            continue;
        if (!codes.hasWords(text, piece.start, piece.end)) {
            if (!sentences.isEmpty()) {
                sentences.last().end = piece.end;
            } else {
                if (pendingStart < 0)
                    pendingStart = piece.start;
                pendingEnd = piece.end;
            }
            continue;
        }
        if (pendingStart >= 0) {
            piece.start = pendingStart;
            pendingStart = -1;
        }
        sentences.append(piece);
    }
    if (pendingStart >= 0)
        sentences.append({pendingStart, pendingEnd});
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
