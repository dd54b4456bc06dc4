/*
 * Turns a score table into the complete bytes of the chosen format and only then opens the target
 * to save them. A table that cannot be converted therefore never touches the file on disk.
 */
#include "core/scores/scorefilewriter.h"

#include "core/scores/delimitedscorewriter.h"
#include "core/scores/savscorewriter.h"
#include "core/scores/scoretable.h"
#include "core/scores/xlsxscorewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

namespace ScoreFileWriter {

namespace {

QByteArray fileBytes(const ScoreTable &table, ScoreFileFormat format, bool byteOrderMark,
                     QString *error)
{
    switch (format) {
    case ScoreFileFormat::Csv:
        return DelimitedScoreWriter::text(table, QLatin1Char(','), byteOrderMark);
    case ScoreFileFormat::Tsv:
        return DelimitedScoreWriter::text(table, QLatin1Char('\t'), byteOrderMark);
    case ScoreFileFormat::Xlsx:
        return XlsxScoreWriter::workbook(table, error);
    case ScoreFileFormat::Sav:
        return SavScoreWriter::savFile(table, error);
    }
    return {};
}

} // namespace

bool write(const QString &filePath, const ScoreTable &table, ScoreFileFormat format,
           bool byteOrderMark, QString *error)
{
    const QByteArray bytes = fileBytes(table, format, byteOrderMark, error);
    // An empty array is the sign of failure; error keeps what the format's writer put there.
    if (bytes.isEmpty())
        return false;
    QSaveFile file(filePath);
    // QSaveFile writes to a temporary file that replaces the target only in commit(). If opening
    // fails or the write is short, commit() is not reached and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QCoreApplication::translate("ScoreFileWriter", "Cannot write %1: %2")
                     .arg(QDir::toNativeSeparators(filePath), file.errorString());
        return false;
    }
    return true;
}

} // namespace ScoreFileWriter
