/*
 * Turns a score table into the bytes of an Excel workbook with libxlsxwriter. workbook() refuses a
 * table with too many rows, lets writeSheet() fill the one sheet of a file in a temporary folder,
 * closes the book and reads the file back. Each failure sets a translated message in error, which
 * must not be null, and returns an empty array.
 */
#include "core/scores/xlsxscorewriter.h"

#include "core/scores/scoretable.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace XlsxScoreWriter {

namespace {

// Excel's last row, counted from 0, below the header row.
constexpr qsizetype maximumDataRows = 1048575;

QString libraryError(lxw_error code)
{
    return QCoreApplication::translate("XlsxScoreWriter", "Excel file: %1")
        .arg(QString::fromUtf8(lxw_strerror(code)));
}

// Writes the sheet; the first error the library reports, or LXW_NO_ERROR.
lxw_error writeSheet(lxw_workbook *book, const ScoreTable &table)
{
    lxw_worksheet *sheet = workbook_add_worksheet(book, "scores");
    lxw_format *bold = workbook_add_format(book);
    if (!sheet || !bold)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    format_set_bold(bold);
    worksheet_freeze_panes(sheet, 1, 0);
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        const lxw_error error = worksheet_write_string(
            sheet, 0, lxw_col_t(c), table.columns.at(c).name.toUtf8().constData(), bold);
        if (error != LXW_NO_ERROR)
            return error;
    }
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QVariantList &row = table.rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            const QVariant &cell = row.at(c);
            if (cell.isNull())
                continue;
            // Row 0 is the header, so data row r goes to sheet row r + 1: the last of 1,048,575
            // data rows has r = 1,048,574 and lands on row 1,048,575, Excel's last.
            const lxw_row_t at = lxw_row_t(r + 1);
            const lxw_error error =
                table.columns.at(c).numeric
                    ? worksheet_write_number(sheet, at, lxw_col_t(c), cell.toDouble(), nullptr)
                    : worksheet_write_string(sheet, at, lxw_col_t(c),
                                             cell.toString().toUtf8().constData(), nullptr);
            if (error != LXW_NO_ERROR)
                return error;
        }
    }
    return LXW_NO_ERROR;
}

} // namespace

QByteArray workbook(const ScoreTable &table, QString *error)
{
    if (table.rows.size() > maximumDataRows) {
        *error =
            QCoreApplication::translate(
                "XlsxScoreWriter",
                "An Excel sheet holds at most 1,048,575 rows below its header; this export has "
                "%1. Choose CSV, TSV or SPSS.")
                .arg(table.rows.size());
        return {};
    }
    // The library writes a file of its own; it is taken in here so that the
    // target is replaced in one step, as every export replaces its target.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        *error =
            QCoreApplication::translate("XlsxScoreWriter", "Excel file: no temporary folder: %1")
                .arg(folder.errorString());
        return {};
    }
    const QString path = folder.filePath(QStringLiteral("scores.xlsx"));
    // options only points into these bytes, so they need a variable that outlives the call that
    // reads them.
    const QByteArray tmpdir = QFile::encodeName(folder.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!book) {
        *error = QCoreApplication::translate("XlsxScoreWriter",
                                             "Excel file: the workbook could not be made.");
        return {};
    }
    const lxw_error written = writeSheet(book, table);
    // Closing writes the file and frees the book, so it is done after a failed writeSheet() too;
    // book must not be used afterwards.
    const lxw_error closed = workbook_close(book);
    if (written != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        *error = libraryError(written != LXW_NO_ERROR ? written : closed);
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QCoreApplication::translate("XlsxScoreWriter", "Excel file: %1")
                     .arg(file.errorString());
        return {};
    }
    // The bytes are in memory before the destructors run: file closes first, being declared last,
    // and then folder deletes itself with the file in it.
    return file.readAll();
}

} // namespace XlsxScoreWriter
