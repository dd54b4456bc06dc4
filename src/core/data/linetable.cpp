#include "core/data/linetable.h"

#include <QtAlgorithms>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// The code units of one encoding: bytes, or UTF-16 units in either order.
// Offsets are in bytes throughout, so that a field is a slice of the buffer.
struct EightBitUnits
{
    static constexpr qsizetype size = 1;

    // The high bit of each byte of the result is set exactly where word holds unit.
    static quint64 matches(quint64 word, char16_t unit)
    {
        constexpr quint64 low7 = 0x7F7F7F7F7F7F7F7FULL;
        const quint64 v = word ^ (0x0101010101010101ULL * uchar(unit));
        return ~(((v & low7) + low7) | v | low7);
    }

    static quint64 wordAt(const char *data, qsizetype offset)
    {
        quint64 word;
        std::memcpy(&word, data + offset, sizeof word);
        return qFromLittleEndian(word);
    }

    // How many high bits mask has: a multiply adds the bytes, each 0 or 1, in
    // the top byte (the processor may have no population count).
    static qsizetype countOf(quint64 mask)
    {
        return qsizetype(((mask >> 7) * 0x0101010101010101ULL) >> 56);
    }

    // The offset of the first unit at or after from and before end that is
    // unit, or end. memchr directly: QByteArrayView::indexOf takes a slow
    // general path for one character.
    static qsizetype find(const char *data, qsizetype from, qsizetype end, char16_t unit)
    {
        const void *found = std::memchr(data + from, unit, size_t(end - from));
        return found ? static_cast<const char *>(found) - data : end;
    }

    // The offset of the nth unit (from 1) at or after from and before end, or
    // end: eight bytes at a time, as most fields are shorter than a call of
    // memchr pays for.
    static qsizetype findNth(const char *data, qsizetype from, qsizetype end, char16_t unit,
                             qsizetype nth)
    {
        qsizetype offset = from;
        for (; offset + 8 <= end; offset += 8) {
            quint64 mask = matches(wordAt(data, offset), unit);
            const qsizetype count = countOf(mask);
            if (count < nth) {
                nth -= count;
                continue;
            }
            for (; nth > 1; --nth)
                mask &= mask - 1;
            return offset + qCountTrailingZeroBits(mask) / 8;
        }
        for (; offset < end; ++offset) {
            if (data[offset] == char(unit) && --nth == 0)
                return offset;
        }
        return end;
    }

    static qsizetype count(const char *data, qsizetype from, qsizetype end, char16_t unit)
    {
        qsizetype found = 0;
        qsizetype offset = from;
        for (; offset + 8 <= end; offset += 8)
            found += countOf(matches(wordAt(data, offset), unit));
        for (; offset < end; ++offset)
            found += data[offset] == char(unit);
        return found;
    }

    static char16_t at(const char *data, qsizetype offset) { return uchar(data[offset]); }
};

template<bool littleEndian>
struct Utf16Units
{
    static constexpr qsizetype size = 2;

    static char16_t at(const char *data, qsizetype offset)
    {
        return littleEndian ? qFromLittleEndian<char16_t>(data + offset)
                            : qFromBigEndian<char16_t>(data + offset);
    }

    static qsizetype find(const char *data, qsizetype from, qsizetype end, char16_t unit)
    {
        for (qsizetype offset = from; offset < end; offset += size) {
            if (at(data, offset) == unit)
                return offset;
        }
        return end;
    }

    static qsizetype findNth(const char *data, qsizetype from, qsizetype end, char16_t unit,
                             qsizetype nth)
    {
        for (qsizetype offset = from; offset < end; offset += size) {
            if (at(data, offset) == unit && --nth == 0)
                return offset;
        }
        return end;
    }

    static qsizetype count(const char *data, qsizetype from, qsizetype end, char16_t unit)
    {
        qsizetype found = 0;
        for (qsizetype offset = from; offset < end; offset += size)
            found += at(data, offset) == unit;
        return found;
    }
};

template<typename Units>
std::vector<LineTable::Line> splitLines(const QByteArray &bytes, qsizetype start)
{
    std::vector<LineTable::Line> lines;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    // Inquisit lines are rarely shorter; a few more cost less than growing twice.
    lines.reserve(size_t(size / 96 + 1));
    while (start < size) {
        const qsizetype lineFeed = Units::find(data, start, size, u'\n');
        qsizetype end = lineFeed;
        if (lineFeed < size && end > start && Units::at(data, end - Units::size) == u'\r')
            end -= Units::size;
        lines.push_back({start, end - start, Units::count(data, start, end, u'\t') + 1});
        start = lineFeed + Units::size;
    }
    return lines;
}

// The bytes of the field at column of a line's bytes; empty beyond its last field.
template<typename Units>
QByteArrayView fieldOf(QByteArrayView line, qsizetype column)
{
    const char *data = line.data();
    qsizetype start = 0;
    if (column > 0) {
        const qsizetype tab = Units::findNth(data, 0, line.size(), u'\t', column);
        if (tab == line.size())
            return {};
        start = tab + Units::size;
    }
    return line.sliced(start, Units::findNth(data, start, line.size(), u'\t', 1) - start);
}

template<typename Units>
QStringList fieldsOf(QByteArrayView line, const FileEncoding &encoding, qsizetype width)
{
    QStringList fields;
    const char *data = line.data();
    for (qsizetype start = 0;;) {
        const qsizetype tab = Units::find(data, start, line.size(), u'\t');
        fields.append(encoding.decode(line.sliced(start, tab - start)));
        if (tab == line.size())
            break;
        start = tab + Units::size;
    }
    if (fields.size() < width)
        fields.resize(width);
    return fields;
}

// Calls work with the unit type of encoding.
template<typename Work>
auto withUnits(const FileEncoding &encoding, Work work)
{
    switch (encoding.kind()) {
    case FileEncoding::Utf16LittleEndian:
        return work(Utf16Units<true>());
    case FileEncoding::Utf16BigEndian:
        return work(Utf16Units<false>());
    case FileEncoding::Utf8:
    case FileEncoding::Utf8WithByteOrderMark:
    case FileEncoding::Windows1252:
        break;
    }
    return work(EightBitUnits());
}

} // namespace

LineTable::LineTable(const QByteArray &bytes, FileEncoding encoding)
    : m_bytes(bytes)
    , m_encoding(encoding)
{
    const qsizetype markSize = encoding.byteOrderMark().size();
    m_lines = withUnits(encoding,
                        [&](auto units) { return splitLines<decltype(units)>(m_bytes, markSize); });
}

LineTable::LineTable(const QByteArray &bytes, FileEncoding encoding, std::vector<Line> lines)
    : m_bytes(bytes)
    , m_encoding(encoding)
    , m_lines(std::move(lines))
{}

QByteArrayView LineTable::lineBytes(qsizetype line) const
{
    const Line &known = this->line(line);
    return QByteArrayView(m_bytes).sliced(known.offset, known.length);
}

QByteArrayView LineTable::fieldBytes(qsizetype line, qsizetype column) const
{
    if (column >= fieldCount(line))
        return {};
    return withUnits(m_encoding,
                     [&](auto units) { return fieldOf<decltype(units)>(lineBytes(line), column); });
}

QString LineTable::field(qsizetype line, qsizetype column) const
{
    return m_encoding.decode(fieldBytes(line, column));
}

QStringList LineTable::fields(qsizetype line, qsizetype width) const
{
    return withUnits(m_encoding, [&](auto units) {
        return fieldsOf<decltype(units)>(lineBytes(line), m_encoding, width);
    });
}
