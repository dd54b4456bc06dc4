#include "core/storage/companionfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

#ifdef Q_OS_UNIX

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int descriptor, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), size_t(bytes.size()));
        if (written < 0 && errno != EINTR)
            return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        if (written > 0)
            bytes = bytes.sliced(written);
    }
    return true;
}

// Owner and group first, as a change of them may clear mode bits; a group
// the file cannot have leaves it without the group's bits. The changes go
// through changeOwner and changeMode, as the descriptor allows them.
template<typename ChangeOwner, typename ChangeMode>
void applyTo(int descriptor, const CompanionFile::Permissions &permissions, ChangeOwner changeOwner,
             ChangeMode changeMode)
{
    struct stat status
    {};
    if (::fstat(descriptor, &status) != 0)
        return;
    quint32 mode = permissions.mode;
    const uid_t owner =
        permissions.owner >= 0 && ::geteuid() == 0 ? uid_t(permissions.owner) : uid_t(-1);
    const gid_t group = permissions.group >= 0 ? gid_t(permissions.group) : gid_t(-1);
    if ((owner != uid_t(-1) && owner != status.st_uid) ||
        (group != gid_t(-1) && group != status.st_gid)) {
        if (changeOwner(owner, group) != 0 && owner != uid_t(-1))
            (void)changeOwner(uid_t(-1), group);
    }
    if (::fstat(descriptor, &status) != 0)
        return;
    if (group != gid_t(-1) && status.st_gid != group)
        mode &= ~quint32(070);
    if ((quint32(status.st_mode) & 07777) != mode)
        changeMode(mode_t(mode));
}

void applyTo(int descriptor, const CompanionFile::Permissions &permissions)
{
    applyTo(
        descriptor, permissions,
        [descriptor](uid_t owner, gid_t group) { return ::fchown(descriptor, owner, group); },
        [descriptor](mode_t mode) { (void)::fchmod(descriptor, mode); });
}

#endif

} // namespace

#ifdef Q_OS_UNIX

CompanionFile::Permissions CompanionFile::of(const QString &dataFilePath)
{
    Permissions permissions;
    struct stat status
    {};
    if (::stat(native(dataFilePath).constData(), &status) != 0)
        return permissions;
    // The owner always reads and writes the journal, even of a file it only reads.
    permissions.mode = (quint32(status.st_mode) & 0666) | 0600;
    permissions.owner = qint64(status.st_uid);
    permissions.group = qint64(status.st_gid);
    return permissions;
}

QString CompanionFile::refusal(const QString &path)
{
    struct stat status
    {};
    if (::lstat(native(path).constData(), &status) != 0)
        return {};
    if (S_ISLNK(status.st_mode))
        return tr("%1 is a link, and it is not followed").arg(shown(path));
    if (!S_ISREG(status.st_mode))
        return tr("%1 is no regular file").arg(shown(path));
    return {};
}

bool CompanionFile::create(const QString &path, const QByteArray &bytes,
                           const Permissions &permissions, QString *failure)
{
    // Only the user's until it has its permissions.
    const int descriptor = ::open(native(path).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        const QString link = errno == EEXIST ? refusal(path) : QString();
        *failure =
            !link.isEmpty() ? link : tr("%1 cannot be made (%2)").arg(shown(path), systemError());
        return false;
    }
    applyTo(descriptor, permissions);
    QFile file;
    bool written = file.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered,
                             QFileDevice::AutoCloseHandle) &&
                   file.write(bytes) == bytes.size();
    if (!written) {
        *failure = tr("%1 cannot be written (%2)").arg(shown(path), file.errorString());
        file.close();
        ::unlink(native(path).constData());
    }
    return written;
}

bool CompanionFile::openForReading(const QString &path, QFile &file)
{
    const int descriptor =
        ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return false;
    struct stat status
    {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return false;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle);
}

bool CompanionFile::replace(const QString &path, const QByteArray &bytes,
                            const Permissions &permissions, bool sync, QString *failure)
{
    const QByteArray target = native(path);
    const auto freeName = [&target] {
        return target + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    };
    // Only the user's until it has its permissions.
    const auto fill = [&](int descriptor) {
        applyTo(descriptor, permissions);
        return writeAll(descriptor, bytes) && (!sync || ::fsync(descriptor) == 0);
    };
    QByteArray temporary;
    bool written = false;
    int error = 0;
#ifdef O_TMPFILE
    // Without a name until it is whole: a process killed while writing it
    // leaves nothing behind.
    const int unnamed = ::open(native(QFileInfo(path).absolutePath()).constData(),
                               O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        temporary = freeName();
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(unnamed);
        written = fill(unnamed) && ::linkat(AT_FDCWD, self.constData(), AT_FDCWD,
                                            temporary.constData(), AT_SYMLINK_FOLLOW) == 0;
        error = errno;
        ::close(unnamed);
    }
#endif
    if (!written) {
        int descriptor = -1;
        for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt) {
            temporary = freeName();
            descriptor = ::open(temporary.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (descriptor < 0 && errno != EEXIST)
                break;
        }
        written = descriptor >= 0 && fill(descriptor);
        error = errno;
        if (descriptor >= 0)
            ::close(descriptor);
        else
            temporary.clear();
    }
    // A rename replaces a link at path itself.
    if (written && ::rename(temporary.constData(), target.constData()) == 0)
        return true;
    error = written ? errno : error;
    if (!temporary.isEmpty())
        ::unlink(temporary.constData());
    *failure = tr("%1 cannot be written (%2)")
                   .arg(shown(path), QString::fromLocal8Bit(std::strerror(error)));
    return false;
}

#ifdef Q_OS_LINUX

// SQLite holds locks on the journal and its index in this process, and the
// close of any other descriptor of such a file that was opened for reading
// or writing releases them all: another process would then take the index
// for unused and make it anew under this one's mapping of it. A descriptor of
// the path alone leaves them; the change goes through it.
void CompanionFile::conform(const QString &path, const Permissions &permissions)
{
    const int descriptor = ::open(native(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat status
    {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == ::geteuid()) {
        const QByteArray file = "/proc/self/fd/" + QByteArray::number(descriptor);
        applyTo(
            descriptor, permissions,
            [descriptor](uid_t owner, gid_t group) {
                return ::fchownat(descriptor, "", owner, group, AT_EMPTY_PATH);
            },
            [&file](mode_t mode) { (void)::chmod(file.constData(), mode); });
    }
    ::close(descriptor);
}

#else

void CompanionFile::conform(const QString &path, const Permissions &permissions)
{
    const int descriptor =
        ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat status
    {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == ::geteuid())
        applyTo(descriptor, permissions);
    ::close(descriptor);
}

#endif

#else

// Elsewhere a new file takes the folder's permissions, and links need rights
// that a lab's members do not have.
CompanionFile::Permissions CompanionFile::of(const QString &)
{
    return {};
}

QString CompanionFile::refusal(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return tr("%1 is a link, and it is not followed").arg(shown(path));
    if (info.exists() && !info.isFile())
        return tr("%1 is no regular file").arg(shown(path));
    return {};
}

bool CompanionFile::create(const QString &path, const QByteArray &bytes, const Permissions &,
                           QString *failure)
{
    if (const QString link = refusal(path); !link.isEmpty()) {
        *failure = link;
        return false;
    }
    QFile file(path);
    if (file.open(QIODevice::NewOnly | QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    *failure = tr("%1 cannot be made (%2)").arg(shown(path), file.errorString());
    return false;
}

bool CompanionFile::openForReading(const QString &path, QFile &file)
{
    file.setFileName(path);
    return refusal(path).isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool CompanionFile::replace(const QString &path, const QByteArray &bytes, const Permissions &, bool,
                            QString *failure)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *failure = tr("%1 cannot be written (%2)").arg(shown(path), file.errorString());
    return false;
}

void CompanionFile::conform(const QString &, const Permissions &) {}

#endif

// A replace names its new file after path, a dot and letters and digits:
// here a random number in base 36, elsewhere QSaveFile's six characters.
void CompanionFile::removeLeftovers(const QString &path)
{
    static const QRegularExpression temporarySuffix(QStringLiteral("^[0-9A-Za-z]+$"));
    const QFileInfo target(path);
    const QString prefix = target.fileName() + u'.';
    const QDir folder = target.dir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (name.startsWith(prefix) && temporarySuffix.match(name.mid(prefix.size())).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}
