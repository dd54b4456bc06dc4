#pragma once

#include "core/data/fileencoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// The bytes of a data file and where its lines lie, with the number of fields
// of each. A field is found in its line and decoded only when it is asked
// for, so that a loaded file costs little more memory than its bytes. UTF-16
// files are kept as their code units. Never changed once built: records on
// any thread may read from it while the file it came from is written anew.
//
// Lines end at a line feed, and a carriage return right before it belongs to
// the line end; fields are separated by TABs. Every other unit, a NUL or a
// lone carriage return included, stays in its field.
class LineTable
{
public:
    // Where a line's own bytes lie in bytes() (without its line end), and how
    // many fields they hold.
    struct Line
    {
        qsizetype offset = 0;
        qsizetype length = 0;
        qsizetype fieldCount = 1;
    };

    LineTable() = default;
    // Splits the whole bytes of a file, byte-order mark included.
    LineTable(const QByteArray &bytes, FileEncoding encoding);
    // Bytes whose lines are known already, as a save has just laid them out.
    LineTable(const QByteArray &bytes, FileEncoding encoding, std::vector<Line> lines);

    const QByteArray &bytes() const { return m_bytes; }
    FileEncoding encoding() const { return m_encoding; }

    qsizetype lineCount() const { return qsizetype(m_lines.size()); }
    const Line &line(qsizetype index) const { return m_lines[size_t(index)]; }
    qsizetype fieldCount(qsizetype line) const { return this->line(line).fieldCount; }
    QByteArrayView lineBytes(qsizetype line) const;

    // The field's bytes; empty beyond the line's last field.
    QByteArrayView fieldBytes(qsizetype line, qsizetype column) const;
    QString field(qsizetype line, qsizetype column) const;
    // Every field of the line, then empty cells up to width.
    QStringList fields(qsizetype line, qsizetype width = 0) const;

private:
    QByteArray m_bytes;
    FileEncoding m_encoding;
    std::vector<Line> m_lines;
};
