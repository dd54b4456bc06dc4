/*
 * Replaces separator characters in a text with blanks in a single pass. Both public conversions
 * share one template and differ only in the predicate they hand it.
 */
#include "core/data/fieldtext.h"

namespace FieldText {

namespace {

template<typename Breaks>
QString joined(const QString &text, Breaks breaks)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only a CR directly before an LF is skipped; any other CR goes through breaks(), so
        // "a\r\r\nb" becomes "a", two blanks and "b".
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // the LF that follows becomes the one blank
        result.append(breaks(c) ? QChar(u' ') : c);
    }
    return result;
}

} // namespace

bool breaksRow(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\r';
}

bool breaksLine(QChar c)
{
    switch (c.unicode()) {
    case u'\v':
    case u'\f':
    case 0x0085: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return breaksRow(c);
    }
}

QString singleRow(const QString &text)
{
    return joined(text, breaksRow);
}

QString singleLine(const QString &text)
{
    return joined(text, breaksLine);
}

} // namespace FieldText
