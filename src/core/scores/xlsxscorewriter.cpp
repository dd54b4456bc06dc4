/*
 * Builds an Excel workbook from a score table and returns its bytes, leaving it to the caller to
 * store them. The library writes to a file in a temporary folder: first the scores sheet, then the
 * About sheet with the codebook, then the document properties. Each step runs only if the one
 * before succeeded, and the file is read back once the workbook is closed.
 */
#include "core/scores/xlsxscorewriter.h"

#include "core/export/exportprovenance.h"
#include "core/scores/cnumericlocale.h"
#include "core/scores/scorecodebook.h"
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
    // Keeps the header row in view while the scores scroll.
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
            // A missing value leaves the cell empty. Written as a number it would become 0 and
            // could not be told from a real score.
            if (cell.isNull())
                continue;
            // Row 0 is the header, so table row r lands one lower. The last row allowed by the
            // limit, r = 1048574, lands on 1048575.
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

lxw_error writeString(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column, const QString &text,
                      lxw_format *format = nullptr)
{
    return worksheet_write_string(sheet, row, column, text.toUtf8().constData(), format);
}

// The codebook: a title, then each section's heading and its name and value rows.
lxw_error writeAboutSheet(lxw_workbook *book, const ScoreTable &table,
                          const ExportProvenance &provenance)
{
    lxw_worksheet *sheet = workbook_add_worksheet(book, "About");
    lxw_format *bold = workbook_add_format(book);
    if (!sheet || !bold)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    format_set_bold(bold);
    lxw_error error = writeString(sheet, 0, 0, provenance.title(), bold);
    lxw_row_t row = 1;
    // Rows are counted from 0. The title is on row 0, and the step at the start of each section
    // leaves a blank row before it: a first section with two entries has its heading on row 2 and
    // the entries on 3 and 4, and the next heading comes on row 6. After a first error nothing
    // more is written, and that error is returned.
    for (const ScoreCodebook::Section &section : ScoreCodebook::sections(table, provenance)) {
        row += 1;
        if (error == LXW_NO_ERROR)
            error = writeString(sheet, row++, 0, section.title, bold);
        for (const ExportProvenance::Entry &entry : section.entries) {
            if (error == LXW_NO_ERROR)
                error = writeString(sheet, row, 0, entry.name);
            if (error == LXW_NO_ERROR)
                error = writeString(sheet, row, 1, entry.value);
            ++row;
        }
    }
    return error;
}

// The document properties name the program; the creation time is the export's.
lxw_error setProperties(lxw_workbook *book, const ExportProvenance &provenance)
{
    const QByteArray title = QByteArrayLiteral("Scores written by Quillmar");
    const QByteArray comments =
        (provenance.title() + QStringLiteral(". The sheet About says what each column holds "
                                             "and how the scores were made."))
            .toUtf8();
    // Zeroed, so that the properties not set here count as not given. The structure only points to
    // the texts, so the byte arrays above must live until workbook_set_properties has returned.
    lxw_doc_properties properties{};
    properties.title = const_cast<char *>(title.constData());
    properties.comments = const_cast<char *>(comments.constData());
    properties.created = time_t(provenance.madeAt().toSecsSinceEpoch());
    const lxw_error set = workbook_set_properties(book, &properties);
    if (set != LXW_NO_ERROR)
        return set;
    // The library names itself Excel in app.xml; a custom property says which
    // program wrote the file.
    const QByteArray program =
        (QStringLiteral("Quillmar ") + QStringLiteral(QUILLMAR_VERSION)).toUtf8();
    return workbook_set_custom_property_string(book, "Program", program.constData());
}

} // namespace

// On failure the result is empty and error says why; on success error is left alone.
QByteArray workbook(const ScoreTable &table, const ExportProvenance &provenance, QString *error)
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
    const QByteArray tmpdir = QFile::encodeName(folder.path());
    // Must stay in scope until workbook_close has returned. The library turns numbers into XML
    // text with the C formatting functions, and under a locale with a decimal comma they would
    // write 1,5, which is no valid number in the file.
    const CNumericLocale cNumbers;
    lxw_workbook_options options{};
    // Keeps the cells in memory until the workbook is closed, so they need not be written in row
    // order.
    options.constant_memory = LXW_FALSE;
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!book) {
        *error = QCoreApplication::translate("XlsxScoreWriter",
                                             "Excel file: the workbook could not be made.");
        return {};
    }
    lxw_error written = writeSheet(book, table);
    if (written == LXW_NO_ERROR)
        written = writeAboutSheet(book, table, provenance);
    if (written == LXW_NO_ERROR)
        written = setProperties(book, provenance);
    // Called even after a failed step, because closing is also what frees the workbook; book must
    // not be used after this. If both failed, the earlier error is the one reported, as it lies
    // nearer the cause.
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
    // The whole file has to be read before the return, since folder deletes itself and its
    // contents when it goes out of scope.
    return file.readAll();
}

} // namespace XlsxScoreWriter
