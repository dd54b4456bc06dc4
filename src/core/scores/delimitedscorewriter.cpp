/*
 * Builds the whole table as one string, header first, and encodes it at the end. Text goes through
 * quoted() and numeric columns through number(), so numbers are never quoted.
 */
#include "core/scores/delimitedscorewriter.h"

#include "core/scores/scoretable.h"

#include <QLocale>
#include <QString>

#include <cmath>

namespace DelimitedScoreWriter {

namespace {

QString quoted(const QString &field, QChar separator)
{
    const bool needsQuotes = field.contains(separator) || field.contains(QLatin1Char('"')) ||
                             field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'));
    if (!needsQuotes)
        return field;
    // Inner quotes are doubled: say "hi" becomes "say ""hi""".
    return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString number(double value)
{
    // Counts stay whole numbers however large; others read back bit for bit.
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QByteArray text(const ScoreTable &table, QChar separator, bool byteOrderMark)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString out;
    if (byteOrderMark)
        out += QChar(0xFEFF);
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        if (c > 0)
            out += separator;
        out += quoted(table.columns.at(c).name, separator);
    }
    out += lineEnd;
    for (const QVariantList &row : table.rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += separator;
            const QVariant &cell = row.at(c);
            // The separator is already written, so the later cells keep their columns: 1, null, 3
            // gives "1,,3" with commas.
            if (cell.isNull())
                continue;
            // The column decides the format, not the cell; a row must not hold more cells than the
            // table has columns.
            out += table.columns.at(c).numeric ? number(cell.toDouble())
                                               : quoted(cell.toString(), separator);
        }
        out += lineEnd;
    }
    return out.toUtf8();
}

} // namespace DelimitedScoreWriter
