#pragma once

#include <QByteArray>
#include <QString>

struct ScoreTable;

// Scores as an Excel workbook of one sheet: the column names in a frozen
// header row, numbers as numbers, text as text (never as a formula), and a
// missing value as a blank cell.
namespace XlsxScoreWriter {

// The workbook's bytes; empty with error set when it cannot be made.
QByteArray workbook(const ScoreTable &table, QString *error);

} // namespace XlsxScoreWriter
