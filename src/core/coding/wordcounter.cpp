#include "core/coding/wordcounter.h"

#include <QTextBoundaryFinder>
#include <QVarLengthArray>

namespace {

// A character that makes a word on its own: Chinese characters and the
// Japanese syllables that Unicode's word boundaries leave single.
bool standsAlone(char32_t c)
{
    const QChar::Script script = QChar::script(c);
    return script == QChar::Script_Han || script == QChar::Script_Hiragana;
}

char32_t codePointAt(QStringView text, qsizetype &i)
{
    const QChar unit = text.at(i);
    if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text.at(++i));
    return unit.unicode();
}

bool holdsLetterOrDigit(QStringView piece)
{
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const QChar unit = piece.at(i);
        if (unit.unicode() < 128) {
            if (unit.isLetterOrNumber())
                return true;
            continue;
        }
        if (QChar::isLetterOrNumber(codePointAt(piece, i)))
            return true;
    }
    return false;
}

bool isSingleLetter(QStringView piece)
{
    return piece.size() == 1 && piece.at(0).isLetter();
}

} // namespace

WordCounter::WordCounter(WordCountMethod method)
    : m_method(method)
{}

int WordCounter::count(QStringView text) const
{
    return m_method == WordCountMethod::LetterRuns ? letterRunCount(text) : readerCount(text);
}

QString WordCounter::blankedOut(const QString &text, const QList<Span> &spans)
{
    if (spans.isEmpty())
        return text;
    QString result = text;
    QChar *units = result.data();
    for (const Span &span : spans)
        std::fill(units + span.start, units + span.start + span.length, QLatin1Char(' '));
    return result;
}

int WordCounter::readerCount(QStringView text) const
{
    if (text.isEmpty())
        return 0;
    // The finder's working buffer, one byte per character and one more; on
    // the stack for any usual story.
    QVarLengthArray<unsigned char, 4096> buffer(text.size() + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text, buffer.data(), buffer.size());
    int words = 0;
    qsizetype start = 0;
    // Where a full stop right after a single letter ends: a single letter
    // starting there continues that word ("e.g.").
    qsizetype joinAt = -1;
    bool previousSingle = false;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        const QStringView piece = text.mid(start, end - start);
        const bool single = isSingleLetter(piece);
        if (single && start == joinAt) {
            // Part of the word before.
        } else if (holdsLetterOrDigit(piece)) {
            ++words;
        }
        joinAt = (previousSingle && piece == QLatin1String(".")) ? end : -1;
        previousSingle = single;
        start = end;
    }
    return words;
}

int WordCounter::letterRunCount(QStringView text) const
{
    int words = 0;
    bool inRun = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = codePointAt(text, i);
        const bool letter = c < 128 ? QChar(char16_t(c)).isLetter() : QChar::isLetter(c);
        if (letter && c >= 128 && standsAlone(c)) {
            ++words;
            inRun = false;
        } else if (letter) {
            words += inRun ? 0 : 1;
            inRun = true;
        } else if (!(inRun && QChar::isMark(c))) {
            inRun = false;
        }
    }
    return words;
}
