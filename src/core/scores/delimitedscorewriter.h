#pragma once

#include <QByteArray>
#include <QChar>
#include <QVariantList>

struct ScoreTable;

// Scores as delimited text in UTF-8: the column names, then a line per row,
// each line ended by CR LF. A field that holds the separator, a double quote
// or a line break is quoted as RFC 4180 says, so CSV and TSV read back alike;
// numbers use "." and their shortest exact form, a missing value is an empty
// field.
namespace DelimitedScoreWriter {

QByteArray text(const ScoreTable &table, QChar separator, bool byteOrderMark);

// The same text line by line, for rows written as they are made: the line of
// column names, and the line of one row of the table's columns.
QByteArray headerLine(const ScoreTable &table, QChar separator, bool byteOrderMark);
QByteArray rowLine(const ScoreTable &table, const QVariantList &row, QChar separator);

} // namespace DelimitedScoreWriter
