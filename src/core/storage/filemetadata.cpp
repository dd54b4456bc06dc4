/*
 * Carries a file's mode, owner, group and, on Linux, extended attributes from one file to another
 * through open descriptors. Reading fills a FileMetadata, which is marked valid when all of it
 * could be read; applying refuses one that is not valid and stops at the first part that cannot be
 * set. On other platforms both steps succeed without touching a file.
 */
#include "core/storage/filemetadata.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif

namespace {

#ifdef Q_OS_LINUX
// The names and values of the file's extended attributes; false when they
// cannot be read.
bool readAttributes(int descriptor, QList<QPair<QByteArray, QByteArray>> &attributes)
{
    // Without a buffer the call returns just the size needed. A file system that knows no
    // attributes (ENOTSUP) counts as read, with none found.
    const ssize_t listSize = ::flistxattr(descriptor, nullptr, 0);
    if (listSize < 0)
        return errno == ENOTSUP;
    QByteArray names(listSize, '\0');
    const ssize_t namesSize = ::flistxattr(descriptor, names.data(), size_t(names.size()));
    if (namesSize < 0)
        return false;
    names.truncate(namesSize);
    // The list is a run of names that each end in a null byte, so the split leaves an empty last
    // piece: "a\0b\0" gives "a", "b" and "".
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t valueSize = ::fgetxattr(descriptor, name.constData(), nullptr, 0);
        if (valueSize < 0)
            return false;
        QByteArray value(valueSize, '\0');
        // A length other than the one just asked for means the value changed in between, so the
        // read fails rather than keep a cut or padded value.
        if (::fgetxattr(descriptor, name.constData(), value.data(), size_t(value.size())) !=
            valueSize)
            return false;
        attributes.append({name, value});
    }
    return true;
}
#endif

} // namespace

#ifdef Q_OS_UNIX

FileMetadata FileMetadata::of(const QString &path)
{
    FileMetadata metadata;
    // O_NONBLOCK keeps the open from waiting when the path names a pipe without a writer.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        return metadata;
    struct stat status
    {};
    metadata.m_valid = ::fstat(descriptor, &status) == 0;
    // The mask drops the file type and keeps the permissions with setuid, setgid and sticky:
    // 0102664 becomes 02664.
    metadata.m_mode = quint32(status.st_mode & 07777);
    metadata.m_owner = quint32(status.st_uid);
    metadata.m_group = quint32(status.st_gid);
    metadata.m_linkCount = quint64(status.st_nlink);
#ifdef Q_OS_LINUX
    metadata.m_valid = metadata.m_valid && readAttributes(descriptor, metadata.m_attributes);
#endif
    ::close(descriptor);
    return metadata;
}

bool FileMetadata::applyTo(int descriptor) const
{
    if (!m_valid)
        return false;
    struct stat status
    {};
    if (::fstat(descriptor, &status) != 0)
        return false;
    // Owner and group first: a change of them clears the setgid bit.
    if ((status.st_uid != uid_t(m_owner) || status.st_gid != gid_t(m_group)) &&
        ::fchown(descriptor, uid_t(m_owner), gid_t(m_group)) != 0)
        return false;
    if (::fchmod(descriptor, mode_t(m_mode)) != 0)
        return false;
    // The system may drop the setgid bit for a group its process is not in.
    if (::fstat(descriptor, &status) != 0 || (status.st_mode & 07777) != mode_t(m_mode))
        return false;
#ifdef Q_OS_LINUX
    for (const auto &[name, value] : m_attributes) {
        if (::fsetxattr(descriptor, name.constData(), value.constData(), size_t(value.size()), 0) !=
            0)
            return false;
    }
#endif
    return true;
}

#else

// Elsewhere the replace keeps what Qt keeps, the permissions.
FileMetadata FileMetadata::of(const QString &)
{
    FileMetadata metadata;
    metadata.m_valid = true;
    return metadata;
}

bool FileMetadata::applyTo(int) const
{
    return true;
}

#endif
