#pragma once

#include "core/scores/scorefileformat.h"

#include <QString>

class ExportProvenance;
struct ScoreTable;

// Writes a scores table in one of its file formats, replacing the target in
// one step: the file is either the old one or the whole new one, never part.
// Each format says how it was made: a CSV or TSV file has its codebook beside
// it (ScoreCodebook::filePathBeside), an Excel file an "About" sheet, an SPSS
// file its file label, documents and variable labels.
namespace ScoreFileWriter {

// byteOrderMark: put one before CSV or TSV text, for spreadsheets that guess
// the encoding otherwise. False with error set when a file cannot be written.
bool write(const QString &filePath, const ScoreTable &table, const ExportProvenance &provenance,
           ScoreFileFormat format, bool byteOrderMark, QString *error);

} // namespace ScoreFileWriter
