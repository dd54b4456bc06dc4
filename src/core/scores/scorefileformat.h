#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The file formats a scores export is written in.
enum class ScoreFileFormat
{
    Csv,
    Tsv,
    Xlsx,
    Sav,
};

namespace ScoreFileFormats {

// "csv", "tsv", "xlsx", "sav": the command line's names and the file suffixes.
QString name(ScoreFileFormat format);
QStringList names();
std::optional<ScoreFileFormat> fromName(const QString &name);
// The format a file name's suffix stands for, in upper or lower case.
std::optional<ScoreFileFormat> fromFileName(const QString &fileName);
// A file dialog's filter, such as "SPSS data (*.sav)".
QString fileFilter(ScoreFileFormat format);

} // namespace ScoreFileFormats
