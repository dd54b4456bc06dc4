#pragma once

#include <QString>
#include <QtGlobal>

#ifdef Q_OS_UNIX
struct stat;
#endif

// What a file looked like on disk when it was last read or written, so that a
// change made since by another program is noticed before it is overwritten.
// The file's identity (device and inode) and its change time tell apart even
// edits that keep its size and modification time (touch -r, cp -p, rsync -t):
// no user tool can set the change time back.
class FileStamp
{
public:
    FileStamp() = default;

    // The file at path as it stands now. Take it before reading the content,
    // so that a change during the read shows as a difference later.
    static FileStamp current(const QString &path);
    // The file open as descriptor, wherever its name now points.
    static FileStamp ofDescriptor(int descriptor);

    // Whether the file at path is still the one this stamp was taken of, as
    // far as its status tells. Where it cannot tell (see isExact()), only
    // the content can.
    bool matches(const QString &path) const;
    // Whether the status tells every change apart: not so on a platform
    // without a change time, nor on a file system that keeps whole seconds,
    // where a second write within that second looks the same.
    bool isExact() const;
    // Whether both stamps were taken of one file, under whichever names.
    bool isSameFile(const FileStamp &other) const;
    bool exists() const { return m_size >= 0; }
    // The file's device and inode as text, the same under every name and
    // through writes in place; empty where the platform has none.
    QString identity() const;
    // The stamp as text, to be kept and compared later; empty when it is not
    // exact, since then two states of the file may give the same text.
    QString token() const;

private:
#ifdef Q_OS_UNIX
    static FileStamp fromStatus(const struct stat &status);
#endif
    bool sameState(const FileStamp &other) const;

    qint64 m_size = -1;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_modifiedNSecs = 0;
    qint64 m_changedNSecs = 0;
    bool m_hasChangeTime = false;
};
