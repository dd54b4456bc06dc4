#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// What a file looked like on disk when it was last read or written, so that a
// change made since by another program is noticed before it is overwritten.
class FileStamp
{
public:
    FileStamp() = default;

    // The file at path as it stands now. Take it before reading the content,
    // so that a change during the read shows as a difference later.
    static FileStamp current(const QString &path);

    // Keeps a hash of content when the modification time alone cannot tell
    // two versions apart (a file system that stores whole seconds).
    void recordContent(QByteArrayView content);

    // Whether the file at path is still the one this stamp was taken of.
    bool matches(const QString &path) const;

private:
    static size_t contentHash(QByteArrayView content);

    qint64 m_size = -1;
    qint64 m_modifiedMSecs = 0;
    bool m_checksContent = false;
    size_t m_contentHash = 0;
};
