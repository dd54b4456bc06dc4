/*
 * Turns a score table into delimited UTF-8 text, a header line and then one line per row, each
 * ended by CR LF. text() joins what headerLine() and rowLine() return. A cell passes through
 * number() or quoted(), as its column is numeric or not.
 */
#include "core/scores/delimitedscorewriter.h"

#include "core/scores/scoretable.h"

#include <QLocale>
#include <QString>

#include <cmath>

namespace DelimitedScoreWriter {

namespace {

// Inner quotes are doubled, so a"b becomes "a""b"; unquoted, a separator or line break in the text
// would split the cell.
QString quoted(const QString &field, QChar separator)
{
    const bool needsQuotes = field.contains(separator) || field.contains(QLatin1Char('"')) ||
                             field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'));
    if (!needsQuotes)
        return field;
    return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The bound keeps the cast within qint64 and sends infinity to the last line, as NaN goes for
// equalling nothing: 3.0 gives 3, 0.5 gives 0.5.
QString number(double value)
{
    // Counts stay whole numbers however large; others read back bit for bit.
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString lineEnd()
{
    return QStringLiteral("\r\n");
}

} // namespace

QByteArray headerLine(const ScoreTable &table, QChar separator, bool byteOrderMark)
{
    QString line;
    if (byteOrderMark)
        line += QChar(0xFEFF);
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        if (c > 0)
            line += separator;
        line += quoted(table.columns.at(c).name, separator);
    }
    return (line + lineEnd()).toUtf8();
}

QByteArray rowLine(const ScoreTable &table, const QVariantList &row, QChar separator)
{
    QString line;
    for (qsizetype c = 0; c < row.size(); ++c) {
        if (c > 0)
            line += separator;
        const QVariant &cell = row.at(c);
        // The separator is already written, so a null keeps its place: 1, null, 2 gives 1,,2 with
        // a comma.
        if (cell.isNull())
            continue;
        line += table.columns.at(c).numeric ? number(cell.toDouble())
                                            : quoted(cell.toString(), separator);
    }
    return (line + lineEnd()).toUtf8();
}

// Each line becomes UTF-8 on its own, so that the text is never held in
// UTF-16 beside its UTF-8 copy.
QByteArray text(const ScoreTable &table, QChar separator, bool byteOrderMark)
{
    QByteArray out = headerLine(table, separator, byteOrderMark);
    for (const QVariantList &row : table.rows)
        out += rowLine(table, row, separator);
    return out;
}

} // namespace DelimitedScoreWriter
