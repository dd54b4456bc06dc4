#pragma once

#include "core/scores/scorefileformat.h"

#include <QString>

struct ScoreTable;

// Writes a scores table in one of its file formats, replacing the target in
// one step: the file is either the old one or the whole new one, never part.
namespace ScoreFileWriter {

// byteOrderMark: put one before CSV or TSV text, for spreadsheets that guess
// the encoding otherwise. False with error set when the file cannot be written.
bool write(const QString &filePath, const ScoreTable &table, ScoreFileFormat format,
           bool byteOrderMark, QString *error);

} // namespace ScoreFileWriter
