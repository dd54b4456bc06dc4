/*
 * Escapes the characters that would break a tab-separated line, then joins the cells with real
 * TABs.
 */
#include "cli/historycells.h"

namespace HistoryCells {

QString escaped(const QString &value)
{
    QString cell;
    cell.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        // The backslash is escaped as well, or a typed backslash followed by "t" would look the
        // same as an escaped TAB.
        case u'\\':
            cell += QStringLiteral("\\\\");
            break;
        case u'\t':
            cell += QStringLiteral("\\t");
            break;
        case u'\n':
            cell += QStringLiteral("\\n");
            break;
        case u'\r':
            cell += QStringLiteral("\\r");
            break;
        default:
            cell += c;
        }
    }
    return cell;
}

QString line(const QStringList &cells)
{
    QStringList escapedCells;
    escapedCells.reserve(cells.size());
    for (const QString &cell : cells)
        escapedCells.append(escaped(cell));
    return escapedCells.join(QLatin1Char('\t'));
}

} // namespace HistoryCells
