#pragma once

#include "core/export/exportprovenance.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct ScoreTable;

// What a scores file holds and how it was made, in the words of a codebook:
// one line per column with its meaning, then the provenance. The text file
// beside a CSV or TSV file and the Excel file's "About" sheet both hold it.
namespace ScoreCodebook {

struct Section
{
    QString title;
    QList<ExportProvenance::Entry> entries;
};

// "Columns" (name and meaning) and "How it was made" (the provenance).
QList<Section> sections(const ScoreTable &table, const ExportProvenance &provenance);

// The codebook as UTF-8 text with CR LF line ends, as the scores text has.
QByteArray text(const ScoreTable &table, const ExportProvenance &provenance);

// Where the codebook of the scores file filePath is written.
QString filePathBeside(const QString &filePath);

} // namespace ScoreCodebook
