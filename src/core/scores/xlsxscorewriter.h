#pragma once

#include <QByteArray>
#include <QString>

class ExportProvenance;
struct ScoreTable;

// Scores as an Excel workbook: the sheet "scores" with the column names in a
// frozen header row, numbers as numbers, text as text (never as a formula),
// and a missing value as a blank cell; the sheet "About" with the codebook;
// document properties that name the program.
namespace XlsxScoreWriter {

// The workbook's bytes; empty with error set when it cannot be made.
QByteArray workbook(const ScoreTable &table, const ExportProvenance &provenance, QString *error);

} // namespace XlsxScoreWriter
