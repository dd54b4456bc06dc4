/*
 * Asks the operating system what holds a folder and turns the answer into a name to show.
 * sharedName() has one branch per platform, chosen at compile time: Windows goes by the drive
 * type, the others hand what statfs() reports to the lookup for their platform. An empty name
 * stands for a local disk, an unlisted type and a failed query alike.
 */
#include "core/history/folderfilesystem.h"

#include <QFile>

#if defined(Q_OS_WIN)
#include <QDir>

#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <sys/vfs.h>
#else
#include <sys/mount.h>
#include <sys/param.h>
#endif

namespace FolderFilesystem {

// The cast to 32 bits undoes sign extension: where f_type is a signed 32-bit number, 0xFF534D42
// arrives here as a negative qint64 and would otherwise match no case.
QString sharedNameOfLinuxType(qint64 type)
{
    // The magic numbers of <linux/magic.h>, and of the kernel's sources for
    // those it does not list.
    switch (quint32(type)) {
    case 0x6969:
        return QStringLiteral("NFS");
    case 0x517B:
    case 0xFE534D42:
        return QStringLiteral("SMB");
    case 0xFF534D42:
        return QStringLiteral("CIFS");
    case 0x5346414F:
    case 0x6B414653:
        return QStringLiteral("AFS");
    case 0x00C36400:
        return QStringLiteral("Ceph");
    case 0x73757245:
        return QStringLiteral("Coda");
    case 0x564C:
        return QStringLiteral("NCP");
    case 0x01021997:
        return QStringLiteral("9P");
    case 0x0BD00BD0:
        return QStringLiteral("Lustre");
    case 0x47504653:
        return QStringLiteral("GPFS");
    case 0x7461636F:
        return QStringLiteral("OCFS2");
    case 0x01161970:
        return QStringLiteral("GFS2");
    case 0x65735546:
        return QStringLiteral("FUSE");
    default:
        return {};
    }
}

QString sharedNameOfMacType(const QString &type)
{
    static const QStringList shared = {
        QStringLiteral("nfs"),     QStringLiteral("smbfs"),   QStringLiteral("afpfs"),
        QStringLiteral("webdav"),  QStringLiteral("cifs"),    QStringLiteral("ftp"),
        QStringLiteral("macfuse"), QStringLiteral("osxfuse"), QStringLiteral("fuse"),
    };
    const QString lower = type.toLower();
    // Matched in lower case but returned as given, so "SMBFS" comes back as "SMBFS". The prefix
    // test takes in unlisted names such as "fusefs"; "macfuse" does not begin with fuse and needs
    // its list entry.
    if (shared.contains(lower) || lower.startsWith(QLatin1String("fuse")))
        return type;
    return {};
}

QString sharedName(const QString &folder)
{
    if (qEnvironmentVariableIntValue("QUILLMAR_TEST_NETWORK_FOLDERS") == 1)
        return QStringLiteral("NFS");
#if defined(Q_OS_WIN)
    // The volume the folder is on: a drive letter's root or a share's.
    const QString path = QDir::toNativeSeparators(QDir(folder).absolutePath());
    wchar_t volume[MAX_PATH] = {};
    // GetDriveTypeW() wants a root, not just any folder: C:\data\a first becomes C:\.
    if (!GetVolumePathNameW(reinterpret_cast<const wchar_t *>(path.utf16()), volume, MAX_PATH))
        return {};
    return GetDriveTypeW(volume) == DRIVE_REMOTE ? QStringLiteral("remote") : QString();
#elif defined(Q_OS_LINUX)
    struct statfs info = {};
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return {};
    return sharedNameOfLinuxType(qint64(info.f_type));
#else
    struct statfs info = {};
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return {};
    return sharedNameOfMacType(QString::fromLocal8Bit(info.f_fstypename));
#endif
}

} // namespace FolderFilesystem
