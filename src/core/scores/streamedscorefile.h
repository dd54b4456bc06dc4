#pragma once

#include "core/scores/scorefileformat.h"

#include <QChar>
#include <QSaveFile>
#include <QString>
#include <QVariantList>

class ExportProvenance;
struct ScoreTable;

// A CSV or TSV scores file whose rows are written as they are made, so that
// neither the rows nor their text are ever held whole. Finished with the whole
// table (columns, warnings, meanings) and its provenance, it writes the
// codebook beside it, and both replace their targets as ScoreFileWriter's
// files do: each is either the old one or the whole new one. Dropped
// unfinished, it leaves both targets as they were.
class StreamedScoreFile
{
public:
    // format: Csv or Tsv.
    StreamedScoreFile(const QString &filePath, ScoreFileFormat format, bool byteOrderMark);

    // table: the columns of the row, complete from the first row on.
    void addRow(const ScoreTable &table, const QVariantList &row);
    // False with error set when a file cannot be written.
    bool finish(const ScoreTable &table, const ExportProvenance &provenance, QString *error);

private:
    void write(const QByteArray &bytes);
    void writeHeader(const ScoreTable &table);

    QSaveFile m_file;
    QChar m_separator;
    bool m_byteOrderMark;
    bool m_headerWritten = false;
    bool m_failed = false;
};
