/*
 * Turns a file's status into a stamp of size, device, inode and times that can be compared later
 * or kept as text. On Unix both the path and the descriptor way end in fromStatus(), so their
 * stamps are comparable. A default stamp has size -1 and stands for no file, which the comparisons
 * and the text forms check first.
 */
#include "core/storage/filestamp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

constexpr qint64 nanosecondsPerSecond = 1000000000;

#ifdef Q_OS_UNIX
qint64 nanoseconds(const timespec &time)
{
    // For example, 5 seconds and 20 nanoseconds give 5000000020.
    return qint64(time.tv_sec) * nanosecondsPerSecond + time.tv_nsec;
}
#endif

} // namespace

#ifdef Q_OS_UNIX

FileStamp FileStamp::fromStatus(const struct stat &status)
{
    FileStamp stamp;
    // A folder, pipe or device keeps the default size of -1, so it is treated like a missing file.
    if (!S_ISREG(status.st_mode))
        return stamp;
    stamp.m_size = status.st_size;
    stamp.m_device = quint64(status.st_dev);
    stamp.m_inode = quint64(status.st_ino);
#ifdef Q_OS_DARWIN
    stamp.m_modifiedNSecs = nanoseconds(status.st_mtimespec);
    stamp.m_changedNSecs = nanoseconds(status.st_ctimespec);
#else
    stamp.m_modifiedNSecs = nanoseconds(status.st_mtim);
    stamp.m_changedNSecs = nanoseconds(status.st_ctim);
#endif
    stamp.m_hasChangeTime = true;
    return stamp;
}

FileStamp FileStamp::current(const QString &path)
{
    struct stat status
    {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return fromStatus(status);
}

FileStamp FileStamp::ofDescriptor(int descriptor)
{
    struct stat status
    {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
        return {};
    return fromStatus(status);
}

#else

// No inode nor change time here: the content hash stands in for them.
FileStamp FileStamp::current(const QString &path)
{
    const QFileInfo info(path);
    FileStamp stamp;
    if (info.isFile()) {
        stamp.m_size = info.size();
        // Milliseconds are scaled to the unit of the field. m_hasChangeTime stays false, so such a
        // stamp is never exact and has no identity or token.
        stamp.m_modifiedNSecs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    }
    return stamp;
}

FileStamp FileStamp::ofDescriptor(int)
{
    return {};
}

#endif

bool FileStamp::matches(const QString &path) const
{
    // Two default stamps have equal fields, so without exists() a missing file would match a
    // missing file.
    return exists() && sameState(current(path));
}

bool FileStamp::isExact() const
{
    // A change time with no fraction is taken as one from a file system of whole seconds:
    // 5000000020 leaves 20 and is exact, 5000000000 leaves 0 and is not. A finer clock that
    // happens to hit a full second is also reported as not exact, which merely sends the caller to
    // the content.
    return m_hasChangeTime && m_changedNSecs % nanosecondsPerSecond != 0;
}

QString FileStamp::token() const
{
    if (!exists() || !isExact())
        return {};
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(m_device)
        .arg(m_inode)
        .arg(m_size)
        .arg(m_modifiedNSecs)
        .arg(m_changedNSecs);
}

QString FileStamp::identity() const
{
    if (!exists() || !m_hasChangeTime)
        return {};
    return QStringLiteral("%1:%2").arg(m_device).arg(m_inode);
}

bool FileStamp::isSameFile(const FileStamp &other) const
{
    return exists() && other.exists() && m_hasChangeTime && other.m_hasChangeTime &&
           m_device == other.m_device && m_inode == other.m_inode;
}

bool FileStamp::sameState(const FileStamp &other) const
{
    return m_size == other.m_size && m_device == other.m_device && m_inode == other.m_inode &&
           m_modifiedNSecs == other.m_modifiedNSecs && m_changedNSecs == other.m_changedNSecs &&
           m_hasChangeTime == other.m_hasChangeTime;
}
