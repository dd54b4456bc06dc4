/*
 * Decides whether an export may write to a path. The constructor notes each data file in two ways,
 * by canonical path and by FileStamp, and isDataFile accepts a match of either. refusal() adds the
 * checks for links and special files and words the reason.
 */
#include "core/export/exporttarget.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

ExportTarget::ExportTarget(const QStringList &dataFiles)
{
    for (const QString &path : dataFiles) {
        const QFileInfo info(path);
        // A folder's files all were read as data files.
        const QStringList files =
            info.isDir() ? QStringList() : QStringList{info.absoluteFilePath()};
        QStringList all = files;
        if (info.isDir()) {
            // Takes the files directly in the folder, hidden ones included, but does not go into
            // its subfolders.
            const QFileInfoList entries = QDir(path).entryInfoList(QDir::Files | QDir::Hidden);
            for (const QFileInfo &entry : entries)
                all << entry.absoluteFilePath();
        }
        for (const QString &file : std::as_const(all)) {
            const QString canonical = QFileInfo(file).canonicalFilePath();
            // A file that does not exist has an empty canonical path; only its stamp is noted.
            if (!canonical.isEmpty())
                m_canonicalPaths << canonical;
            m_files << FileStamp::current(file);
        }
    }
}

QString ExportTarget::refusal(const QString &path) const
{
    const QString shown = QDir::toNativeSeparators(path);
    if (isLink(path))
        return tr("%1 is a symbolic link; an export never writes through one.").arg(shown);
    if (isDataFile(path))
        return tr("%1 is one of the data files; an export never writes over one.").arg(shown);
    // A pipe or a device would be replaced by a regular file, not written into.
    const QFileInfo target(path);
    // A path that does not exist yet passes, and so does a folder.
    if (target.exists() && !target.isFile() && !target.isDir())
        return tr("%1 is no regular file (it is a device, a pipe or a socket), so nothing was "
                  "written into it.")
            .arg(shown);
    return {};
}

bool ExportTarget::isDataFile(const QString &path) const
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && m_canonicalPaths.contains(canonical))
        return true;
    const FileStamp target = FileStamp::current(path);
    // Finds a data file reached by a hard link, whose canonical path differs.
    return std::any_of(m_files.cbegin(), m_files.cend(),
                       [&target](const FileStamp &file) { return file.isSameFile(target); });
}

bool ExportTarget::isLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}
