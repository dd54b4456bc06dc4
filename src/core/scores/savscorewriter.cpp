/*
 * Builds an SPSS file in memory with ReadStat, which hands its output to a callback that appends
 * to a byte array. The label, time, documents and variables are declared first; then writing
 * begins with the row count, and every row is opened, filled cell by cell and ended. The first
 * status other than READSTAT_OK stops the work and becomes the error text. Text limits are
 * measured in bytes of UTF-8, so a line or label may hold fewer characters than its limit.
 */
#include "core/scores/savscorewriter.h"

#include "core/export/exportprovenance.h"
#include "core/scores/scoretable.h"
#include "core/scores/spssvariablenames.h"

#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <readstat.h>

namespace SavScoreWriter {

namespace {

// ReadStat's output callback. context is the QByteArray whose address savFile passes to
// readstat_begin_writing_sav; returning the full length reports that nothing was left unwritten.
ssize_t appendBytes(const void *data, size_t length, void *context)
{
    static_cast<QByteArray *>(context)->append(static_cast<const char *>(data), qsizetype(length));
    return ssize_t(length);
}

struct WriterDeleter
{
    void operator()(readstat_writer_t *writer) const { readstat_writer_free(writer); }
};

// Whole numbers show without decimals in SPSS; other figures with six.
const char *displayFormat(const ScoreTable &table, qsizetype column)
{
    // One fraction decides for the whole column: 1, 2 and 2.5 give F12.6, while 1, 2 and a missing
    // value give F8.0. A column without any figures counts as whole. The format governs display;
    // the cells are still stored as doubles.
    const bool whole =
        std::all_of(table.rows.cbegin(), table.rows.cend(), [column](const QVariantList &row) {
            const QVariant &cell = row.at(column);
            return cell.isNull() || cell.toDouble() == std::trunc(cell.toDouble());
        });
    return whole ? "F8.0" : "F12.6";
}

int stringWidth(const ScoreTable &table, qsizetype column)
{
    // Measured in bytes, as the text is stored: "né" needs 3. Starting at 1 gives a column of
    // empty texts a usable width.
    qsizetype width = 1;
    for (const QVariantList &row : table.rows)
        width = std::max(width, row.at(column).toString().toUtf8().size());
    return int(width);
}

QStringList columnNames(const ScoreTable &table)
{
    QStringList names;
    for (const ScoreColumn &column : table.columns)
        names << column.name;
    return names;
}

// The file's limits in bytes of UTF-8.
constexpr qsizetype fileLabelBytes = 64;
constexpr qsizetype variableLabelBytes = 255;
constexpr qsizetype documentLineBytes = 80;

// text cut to at most bytes bytes of UTF-8, at a character's end.
QByteArray cut(const QString &text, qsizetype bytes)
{
    QString result = text;
    // A character outside the basic plane is two UTF-16 units and both must go together, or half a
    // pair would be left. Example: 63 ASCII letters and an "é" take 65 bytes, so a limit of 64
    // drops the "é" and leaves 63.
    while (result.toUtf8().size() > bytes)
        result.chop(result.size() >= 2 && result.at(result.size() - 1).isLowSurrogate() ? 2 : 1);
    return result.toUtf8();
}

// The lines of the documents record: each entry wrapped at blanks into lines
// SPSS takes, the lines after an entry's first indented; a word longer than a
// line goes on in the next.
QList<QByteArray> documentLines(const ExportProvenance &provenance)
{
    QList<QByteArray> lines{cut(provenance.title(), documentLineBytes)};
    const QString indent = QStringLiteral("  ");
    // Splits a line that is still too long, which happens when a single word exceeds the limit:
    // 100 ASCII letters become a line of 80 and one of 22, the indent included.
    const auto add = [&lines, &indent](QString line) {
        while (line.toUtf8().size() > documentLineBytes) {
            const QByteArray head = cut(line, documentLineBytes);
            lines << head;
            // head is in bytes but mid counts UTF-16 units, so head is decoded again to find where
            // the rest begins.
            line = indent + line.mid(QString::fromUtf8(head).size());
        }
        lines << line.toUtf8();
    };
    for (const QString &entry : provenance.lines()) {
        QString line;
        for (const QString &word : entry.split(QLatin1Char(' '))) {
            if (line.isEmpty()) {
                line = word;
            } else if ((line + QLatin1Char(' ') + word).toUtf8().size() <= documentLineBytes) {
                line += QLatin1Char(' ') + word;
            } else {
                add(line);
                line = indent + word;
            }
        }
        add(line);
    }
    return lines;
}

} // namespace

QByteArray savFile(const ScoreTable &table, const ExportProvenance &provenance, QString *error)
{
    QByteArray bytes;
    // Frees the writer on every way out. The variables added below belong to it, so the list of
    // pointers must not be used after it is gone.
    std::unique_ptr<readstat_writer_t, WriterDeleter> writer(readstat_writer_init());
    readstat_set_data_writer(writer.get(), appendBytes);
    readstat_writer_set_file_label(writer.get(),
                                   cut(provenance.title(), fileLabelBytes).constData());
    readstat_writer_set_file_timestamp(writer.get(),
                                       time_t(provenance.madeAt().toSecsSinceEpoch()));
    const QList<QByteArray> documents = documentLines(provenance);
    for (const QByteArray &line : documents)
        readstat_add_note(writer.get(), line.constData());

    const QStringList names = SpssVariableNames::forColumns(columnNames(table));
    QList<readstat_variable_t *> variables;
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        const ScoreColumn &column = table.columns.at(c);
        readstat_variable_t *variable =
            readstat_add_variable(writer.get(), names.at(c).toUtf8().constData(),
                                  column.numeric ? READSTAT_TYPE_DOUBLE : READSTAT_TYPE_STRING,
                                  column.numeric ? 0 : size_t(stringWidth(table, c)));
        readstat_variable_set_label(variable,
                                    cut(table.meanings.value(c), variableLabelBytes).constData());
        readstat_variable_set_measure(variable, column.numeric ? READSTAT_MEASURE_SCALE
                                                               : READSTAT_MEASURE_NOMINAL);
        if (column.numeric)
            readstat_variable_set_format(variable, displayFormat(table, c));
        // Kept in column order, so that variables.at(c) is the variable for cell c of a row.
        variables << variable;
    }

    // The row count is announced here, before any row, so the table must be complete by now.
    readstat_error_t status =
        readstat_begin_writing_sav(writer.get(), &bytes, long(table.rows.size()));
    for (qsizetype r = 0; status == READSTAT_OK && r < table.rows.size(); ++r) {
        const QVariantList &row = table.rows.at(r);
        status = readstat_begin_row(writer.get());
        for (qsizetype c = 0; status == READSTAT_OK && c < row.size(); ++c) {
            const QVariant &cell = row.at(c);
            if (table.columns.at(c).numeric) {
                status = cell.isNull()
                             ? readstat_insert_missing_value(writer.get(), variables.at(c))
                             : readstat_insert_double_value(writer.get(), variables.at(c),
                                                            cell.toDouble());
            } else {
                status = readstat_insert_string_value(writer.get(), variables.at(c),
                                                      cell.toString().toUtf8().constData());
            }
        }
        if (status == READSTAT_OK)
            status = readstat_end_row(writer.get());
    }
    if (status == READSTAT_OK)
        status = readstat_end_writing(writer.get());
    if (status != READSTAT_OK) {
        *error = QCoreApplication::translate("SavScoreWriter", "SPSS file: %1")
                     .arg(QString::fromUtf8(readstat_error_message(status)));
        // What was written so far is dropped; ScoreFileWriter takes empty bytes as the sign of
        // failure.
        return {};
    }
    return bytes;
}

} // namespace SavScoreWriter
