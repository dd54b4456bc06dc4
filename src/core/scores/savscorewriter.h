#pragma once

#include <QByteArray>
#include <QString>

struct ScoreTable;

// Scores as an SPSS data file (.sav): variable names SPSS accepts, each
// column's full name (and its group's name) as the variable label, numbers as
// numeric variables with a missing value as system-missing, text as string
// variables as wide as their longest value.
namespace SavScoreWriter {

// The file's bytes; empty with error set when it cannot be made.
QByteArray savFile(const ScoreTable &table, QString *error);

// The variable label of a column.
QString variableLabel(const QString &columnName, const QString &groupName);

} // namespace SavScoreWriter
