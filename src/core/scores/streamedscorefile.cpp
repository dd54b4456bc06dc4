/*
 * Streams score rows into a QSaveFile and puts the codebook next to it at the end. The header goes
 * out with the first row, a failure is remembered instead of reported at once, and finish turns it
 * into an error message or commits both files.
 */
#include "core/scores/streamedscorefile.h"

#include "core/scores/delimitedscorewriter.h"
#include "core/scores/scorecodebook.h"
#include "core/scores/scoretable.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString cannotWrite(const QSaveFile &file)
{
    return QCoreApplication::translate("ScoreFileWriter", "Cannot write %1: %2")
        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
}

} // namespace

StreamedScoreFile::StreamedScoreFile(const QString &filePath, ScoreFileFormat format,
                                     bool byteOrderMark)
    : m_file(filePath)
    , m_separator(format == ScoreFileFormat::Tsv ? QLatin1Char('\t') : QLatin1Char(','))
    , m_byteOrderMark(byteOrderMark)
    , m_failed(!m_file.open(QIODevice::WriteOnly))
{}

void StreamedScoreFile::write(const QByteArray &bytes)
{
    // Once set, m_failed stays set and later writes are skipped; a write that takes fewer bytes
    // than given counts as failed too.
    m_failed = m_failed || m_file.write(bytes) != bytes.size();
}

void StreamedScoreFile::writeHeader(const ScoreTable &table)
{
    if (m_headerWritten)
        return;
    write(DelimitedScoreWriter::headerLine(table, m_separator, m_byteOrderMark));
    m_headerWritten = true;
}

void StreamedScoreFile::addRow(const ScoreTable &table, const QVariantList &row)
{
    if (m_failed)
        return;
    writeHeader(table);
    write(DelimitedScoreWriter::rowLine(table, row, m_separator));
}

// The codebook is written in full before the scores replace their target, so
// that a codebook that cannot be written leaves the scores as they were.
bool StreamedScoreFile::finish(const ScoreTable &table, const ExportProvenance &provenance,
                               QString *error)
{
    // An export without rows gets its header here; otherwise the call does nothing.
    if (!m_failed)
        writeHeader(table);
    if (m_failed || !m_file.flush()) {
        *error = cannotWrite(m_file);
        m_file.cancelWriting();
        return false;
    }
    QSaveFile codebook(ScoreCodebook::filePathBeside(m_file.fileName()));
    const QByteArray text = ScoreCodebook::text(table, provenance);
    if (!codebook.open(QIODevice::WriteOnly) || codebook.write(text) != text.size() ||
        !codebook.flush()) {
        *error = cannotWrite(codebook);
        m_file.cancelWriting();
        return false;
    }
    // Both files are flushed by now, so a full disk has most likely shown itself before either
    // target is touched. The scores go first; if the codebook's commit then fails, they have
    // already been replaced.
    if (!m_file.commit()) {
        *error = cannotWrite(m_file);
        return false;
    }
    if (!codebook.commit()) {
        *error = cannotWrite(codebook);
        return false;
    }
    return true;
}
