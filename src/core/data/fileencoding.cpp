/*
 * Picks one of five encodings from the bytes of a file and converts text to and from it. The
 * resulting object holds nothing but its kind, on which the conversions depend. Both directions
 * work on pieces of text without a byte-order mark, which byteOrderMark() supplies separately.
 * Encoding reports a failure for UTF-8 and Windows-1252 only, since UTF-16 can store any code
 * unit.
 */
#include "core/data/fileencoding.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <array>

namespace {

constexpr QByteArrayView utf8Bom("\xEF\xBB\xBF");
constexpr QByteArrayView utf16LittleEndianBom("\xFF\xFE");
constexpr QByteArrayView utf16BigEndianBom("\xFE\xFF");

// The characters of the bytes 0x80-0x9F; the five bytes the code page leaves
// unassigned stand for the C1 controls of the same number.
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : bytes) {
        // A plain char may be signed, and byte 0x80 would then compare as negative and miss the
        // table. As uchar it selects entry 0, U+20AC, while 0xE9 lies above the table and stays
        // U+00E9.
        const uchar value = uchar(byte);
        *out++ = value >= 0x80 && value < 0xA0 ? windows1252High[value - 0x80] : char16_t(value);
    }
    return text;
}

// The result is an int so that -1, for a character without a byte, stays distinct from byte 0xFF.
int windows1252Byte(char16_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return character;
    // The position in the table gives the byte: U+0178 at index 31 becomes 0x9F. U+0080 is not in
    // the table and yields -1, whereas U+0081 is found at index 1.
    const auto found = std::find(windows1252High.begin(), windows1252High.end(), character);
    return found == windows1252High.end() ? -1 : int(0x80 + (found - windows1252High.begin()));
}

// The first code unit that is half of a surrogate pair without its other half.
qsizetype firstUnpairedSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return i;
    }
    return -1;
}

QString unencodableReason(QStringView text, qsizetype index, const QString &encodingName)
{
    // This is one code unit, so a character stored as a surrogate pair is reported by its first
    // half: U+1F600 in a Windows-1252 file appears as U+D83D.
    const QChar c = text.at(index);
    return QCoreApplication::translate(
               "FileEncoding",
               "The character \"%1\" (U+%2) cannot be stored in this file's %3 encoding.")
        .arg(QString(c), QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper(),
             encodingName);
}

} // namespace

FileEncoding::FileEncoding(Kind kind)
    : m_kind(kind)
{}

FileEncoding FileEncoding::detect(QByteArrayView bytes)
{
    // A mark with invalid UTF-8 behind it does not count; the whole content then fails the last
    // check too and is taken as Windows-1252.
    if (bytes.startsWith(utf8Bom) && bytes.sliced(utf8Bom.size()).isValidUtf8())
        return FileEncoding(Utf8WithByteOrderMark);
    // A UTF-16 text is a whole number of code units.
    if (bytes.size() % 2 == 0) {
        if (bytes.startsWith(utf16LittleEndianBom))
            return FileEncoding(Utf16LittleEndian);
        if (bytes.startsWith(utf16BigEndianBom))
            return FileEncoding(Utf16BigEndian);
    }
    // Content of odd size that starts with FF FE also gets here and becomes Windows-1252, because
    // 0xFF never occurs in valid UTF-8. Empty or pure ASCII content is UTF-8.
    return FileEncoding(bytes.isValidUtf8() ? Utf8 : Windows1252);
}

bool FileEncoding::isUtf16() const
{
    return m_kind == Utf16LittleEndian || m_kind == Utf16BigEndian;
}

QString FileEncoding::name() const
{
    switch (m_kind) {
    case Utf8:
        return QStringLiteral("UTF-8");
    case Utf8WithByteOrderMark:
        return QStringLiteral("UTF-8 (with byte-order mark)");
    case Utf16LittleEndian:
        return QStringLiteral("UTF-16 LE");
    case Utf16BigEndian:
        return QStringLiteral("UTF-16 BE");
    case Windows1252:
        return QStringLiteral("Windows-1252");
    }
    // Every kind returns above. A new one needs its own case, since reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
}

QByteArrayView FileEncoding::byteOrderMark() const
{
    switch (m_kind) {
    case Utf8WithByteOrderMark:
        return utf8Bom;
    case Utf16LittleEndian:
        return utf16LittleEndianBom;
    case Utf16BigEndian:
        return utf16BigEndianBom;
    case Utf8:
    case Windows1252:
        break;
    }
    return {};
}

QString FileEncoding::decode(QByteArrayView bytes) const
{
    if (bytes.isEmpty())
        return QString();
    switch (m_kind) {
    case Utf8:
    case Utf8WithByteOrderMark:
        // QString::fromUtf8 drops a byte-order mark at the start, but here
        // the bytes are a field, whose text may begin with U+FEFF.
        if (bytes.startsWith(utf8Bom))
            return QChar(0xFEFF) + decode(bytes.sliced(utf8Bom.size()));
        return QString::fromUtf8(bytes);
    case Utf16LittleEndian:
    case Utf16BigEndian: {
        // The bytes must be whole code units: six bytes give three units, and a seventh would not
        // be converted.
        QString text(bytes.size() / 2, Qt::Uninitialized);
        if (m_kind == Utf16LittleEndian)
            qFromLittleEndian<char16_t>(bytes.data(), text.size(), text.data());
        else
            qFromBigEndian<char16_t>(bytes.data(), text.size(), text.data());
        return text;
    }
    case Windows1252:
        return decodeWindows1252(bytes);
    }
    Q_UNREACHABLE();
}

// An empty text also gives an empty result, so only failure tells the two apart. It is written on
// failure alone and may be null, so a caller that tests it must pass it in empty.
QByteArray FileEncoding::encode(QStringView text, QString *failure) const
{
    switch (m_kind) {
    case Utf8:
    case Utf8WithByteOrderMark: {
        // UTF-8 cannot hold half a surrogate pair; the converter would put a
        // replacement character in its place.
        const qsizetype unpaired = firstUnpairedSurrogate(text);
        if (unpaired != -1) {
            if (failure)
                *failure = unencodableReason(text, unpaired, name());
            return {};
        }
        return text.toUtf8();
    }
    case Utf16LittleEndian:
    case Utf16BigEndian: {
        // An unpaired surrogate is written like any other unit, so this case needs no check. Each
        // unit takes two bytes: U+20AC becomes AC 20 in little-endian order.
        QByteArray bytes(text.size() * 2, Qt::Uninitialized);
        if (m_kind == Utf16LittleEndian)
            qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
        else
            qToBigEndian<char16_t>(text.utf16(), text.size(), bytes.data());
        return bytes;
    }
    case Windows1252: {
        QByteArray bytes(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const int byte = windows1252Byte(text.at(i).unicode());
            // The first character without a byte discards what was converted so far, so a partial
            // text is never returned.
            if (byte == -1) {
                if (failure)
                    *failure = unencodableReason(text, i, name());
                return {};
            }
            bytes[i] = char(byte);
        }
        return bytes;
    }
    }
    Q_UNREACHABLE();
}
