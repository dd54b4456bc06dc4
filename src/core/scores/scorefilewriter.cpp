/*
 * Turns a table into the bytes of the chosen format, adds a codebook for the text formats, and
 * puts the results on disk in two phases. Everything is first written to QSaveFile temporaries,
 * then these are committed in the same order, scores before codebook. Any failure returns false
 * with an error text.
 */
#include "core/scores/scorefilewriter.h"

#include "core/scores/delimitedscorewriter.h"
#include "core/scores/savscorewriter.h"
#include "core/scores/scorecodebook.h"
#include "core/scores/scoretable.h"
#include "core/scores/xlsxscorewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QSaveFile>

#include <memory>
#include <utility>
#include <vector>

namespace ScoreFileWriter {

namespace {

bool isText(ScoreFileFormat format)
{
    return format == ScoreFileFormat::Csv || format == ScoreFileFormat::Tsv;
}

QByteArray fileBytes(const ScoreTable &table, const ExportProvenance &provenance,
                     ScoreFileFormat format, bool byteOrderMark, QString *error)
{
    switch (format) {
    case ScoreFileFormat::Csv:
        return DelimitedScoreWriter::text(table, QLatin1Char(','), byteOrderMark);
    case ScoreFileFormat::Tsv:
        return DelimitedScoreWriter::text(table, QLatin1Char('\t'), byteOrderMark);
    case ScoreFileFormat::Xlsx:
        return XlsxScoreWriter::workbook(table, provenance, error);
    case ScoreFileFormat::Sav:
        return SavScoreWriter::savFile(table, provenance, error);
    }
    return {};
}

// Reads the file's current error, so it has to be called before anything else is done with that
// file.
QString cannotWrite(const QSaveFile &file)
{
    return QCoreApplication::translate("ScoreFileWriter", "Cannot write %1: %2")
        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
}

} // namespace

bool write(const QString &filePath, const ScoreTable &table, const ExportProvenance &provenance,
           ScoreFileFormat format, bool byteOrderMark, QString *error)
{
    QList<std::pair<QString, QByteArray>> outputs{
        {filePath, fileBytes(table, provenance, format, byteOrderMark, error)}};
    // Empty bytes mean the format's writer failed and has already filled in error, so no file is
    // opened.
    if (outputs.first().second.isEmpty())
        return false;
    if (isText(format))
        outputs.append(
            {ScoreCodebook::filePathBeside(filePath), ScoreCodebook::text(table, provenance)});
    // Every file is written in full before the first replaces its target, so
    // that a codebook that cannot be written leaves the scores as they were.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (const auto &[path, bytes] : std::as_const(outputs)) {
        // A QSaveFile can be neither copied nor moved, so each lives on the heap and the vector
        // holds its pointer.
        auto file = std::make_unique<QSaveFile>(path);
        // The flush pushes buffered bytes out now, so that a full disk shows up here and not at
        // commit. Returning early destroys the uncommitted files, which discards their temporaries
        // and leaves the targets untouched.
        if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size() ||
            !file->flush()) {
            *error = cannotWrite(*file);
            return false;
        }
        files.push_back(std::move(file));
    }
    for (const std::unique_ptr<QSaveFile> &file : files) {
        if (!file->commit()) {
            *error = cannotWrite(*file);
            return false;
        }
    }
    return true;
}

} // namespace ScoreFileWriter
