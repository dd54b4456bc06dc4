#pragma once

#include <QByteArray>
#include <QString>

class ExportProvenance;
struct ScoreTable;

// Scores as an SPSS data file (.sav): variable names SPSS accepts, each
// column's meaning as the variable label, numbers as numeric variables with a
// missing value as system-missing, text as string variables as wide as their
// longest value; the file label and the documents say how it was made.
namespace SavScoreWriter {

// The file's bytes; empty with error set when it cannot be made.
QByteArray savFile(const ScoreTable &table, const ExportProvenance &provenance, QString *error);

} // namespace SavScoreWriter
