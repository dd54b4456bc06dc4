#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The text encoding of one data file. It is decided once from the file's bytes
// and used for reading and writing alike, so that the text read from a file
// writes back as the same bytes.
class FileEncoding
{
public:
    enum Kind
    {
        Utf8,
        Utf8WithByteOrderMark,
        Utf16LittleEndian,
        Utf16BigEndian,
        // Each byte is one character: 0x80-0x9F as the code page has them (its
        // five unassigned bytes as the C1 controls of the same number), every
        // other byte as in Latin-1. Any byte sequence reads and writes back.
        Windows1252,
    };

    FileEncoding() = default;
    explicit FileEncoding(Kind kind);

    // A byte-order mark decides; otherwise valid UTF-8 is UTF-8 and anything
    // else is Windows-1252.
    static FileEncoding detect(QByteArrayView bytes);

    Kind kind() const { return m_kind; }
    bool isUtf16() const;
    // UTF-8 with or without a byte-order mark: a field's bytes are its text's UTF-8.
    bool isUtf8() const { return m_kind == Utf8 || m_kind == Utf8WithByteOrderMark; }
    QString name() const;
    QByteArrayView byteOrderMark() const;

    // The text of bytes that hold no byte-order mark.
    QString decode(QByteArrayView bytes) const;
    // text without a byte-order mark. When a character cannot be held, failure
    // names it and the result is empty.
    QByteArray encode(QStringView text, QString *failure) const;

private:
    Kind m_kind = Utf8;
};
