/*
 * Takes files off the disk once the user agrees and returns the paths that went, so that the
 * subject list can drop just their rows. deleteFiles() drives the rest: with a trash, each path
 * goes through moveToTrash(), and the failures are collected with their reasons and offered to
 * removeForGood() after a second question. Without a trash the second question follows the first
 * directly. The message boxes block, so nothing is touched before its question is answered. The
 * only state kept between calls is the parent widget of the boxes.
 */
#include "gui/subjects/filedeleter.h"

#include "core/settings/appconstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

const QString entryMarker = QStringLiteral("   -> ");
const QString reasonIndent(10, QLatin1Char(' '));

// As the drop reports a file: its name, and the reason on a line of its own.
QString entry(const QString &path, const QString &reason)
{
    return entryMarker + QFileInfo(path).fileName() + QStringLiteral(":\n") + reasonIndent + reason;
}

} // namespace

FileDeleter::FileDeleter(QWidget *parent)
    : m_parent(parent)
{}

// Decided at compile time; it picks both the wording of the first question and the route through
// deleteFiles(). Android and iOS count as Q_OS_UNIX too, hence their explicit exclusion.
bool FileDeleter::platformHasTrash()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS) ||                                                    \
    (defined(Q_OS_UNIX) && !defined(Q_OS_ANDROID) && !defined(Q_OS_IOS))
    return true;
#else
    return false;
#endif
}

QStringList FileDeleter::deleteFiles(const QList<Target> &targets)
{
    if (!confirm(question(targets)))
        return {};
    QStringList paths;
    for (const Target &target : targets)
        paths.append(target.path);
    if (!platformHasTrash()) {
        // With no targets the first question is still asked, but this stops before the second.
        if (paths.isEmpty() ||
            !confirm(tr("The files cannot be restored once they are deleted. Delete them for "
                        "good now?")))
            return {};
        return removeForGood(paths);
    }

    QStringList gone;
    QStringList notTrashed;
    QStringList reasons;
    for (const QString &path : std::as_const(paths)) {
        QString reason;
        if (moveToTrash(path, reason)) {
            gone.append(path);
        } else {
            notTrashed.append(path);
            reasons.append(entry(path, reason));
        }
    }
    if (notTrashed.isEmpty())
        return gone;
    // Declining keeps the failed files, yet the ones already in the trash must still be returned,
    // or the list would go on showing them.
    if (!confirm(tr("These files could not be moved to the trash:\n\n") +
                 reasons.join(QLatin1Char('\n')) +
                 tr("\n\nDelete them for good instead? They cannot be restored then.")))
        return gone;
    // Trashed paths come first, then the removed ones, so the result need not follow the order of
    // targets.
    return gone + removeForGood(notTrashed);
}

// Qt 6.4 reports success where it finds no trash folder and moves the file
// into "files" below the current folder instead: that move is undone and the
// file counts as not trashed.
bool FileDeleter::moveToTrash(const QString &path, QString &reason)
{
    makeDataFolder();
    QFile file(path);
    if (!file.moveToTrash()) {
        reason = file.errorString();
        return false;
    }
    // After a successful move the QFile names the new location, no longer path.
    const QString whereItWent = file.fileName();
    if (QDir::isAbsolutePath(whereItWent))
        return true;
    const QString name = QFileInfo(whereItWent).fileName();
    // QFile::rename() does not overwrite: if something now stands at path, the move back fails and
    // the reason tells where the file lies.
    if (!QFile::rename(whereItWent, path)) {
        reason = tr("no trash folder could be found; the file is now %1")
                     .arg(QDir::toNativeSeparators(QFileInfo(whereItWent).absoluteFilePath()));
        return false;
    }
    QFile::remove(QStringLiteral("info/") + name + QStringLiteral(".trashinfo"));
    // rmdir() removes only empty folders, so a "files" or "info" folder that holds anything else
    // stays.
    QDir().rmdir(QStringLiteral("files"));
    QDir().rmdir(QStringLiteral("info"));
    reason = tr("no trash folder could be found");
    return false;
}

// The trash of a desktop without a data folder (a fresh account has no
// ~/.local/share) is made in that folder; the folder is made as the desktop
// standard asks, readable by its owner alone.
void FileDeleter::makeDataFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The order matters: an existing folder ends the check before mkpath(), so its permissions are
    // left as they are.
    if (dataFolder.isEmpty() || QFileInfo::exists(dataFolder) || !QDir().mkpath(dataFolder))
        return;
    QFile::setPermissions(dataFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
}

QStringList FileDeleter::removeForGood(const QStringList &paths)
{
    QStringList gone;
    QStringList failures;
    for (const QString &path : paths) {
        QFile file(path);
        if (file.remove())
            gone.append(path);
        else
            failures.append(entry(path, file.errorString()));
    }
    reportFailures(failures);
    return gone;
}

void FileDeleter::reportFailures(const QStringList &failures) const
{
    if (failures.isEmpty())
        return;
    QMessageBox::warning(m_parent, AppConstants::programName,
                         tr("The following files could not be deleted:\n\n") +
                             failures.join(QLatin1Char('\n')));
}

bool FileDeleter::confirm(const QString &question) const
{
    // Cancel is the default button, so pressing Enter by reflex deletes nothing.
    return QMessageBox::warning(m_parent, AppConstants::programName, question,
                                QMessageBox::Ok | QMessageBox::Cancel,
                                QMessageBox::Cancel) == QMessageBox::Ok;
}

// Today's question first, then one line per file.
QString FileDeleter::question(const QList<Target> &targets) const
{
    QString text = platformHasTrash()
                       ? tr("Do you really want to move the selected files to the trash?")
                       : tr("Do you really want to permantly delete the selected files?");
    if (targets.isEmpty())
        return text;
    text += QStringLiteral("\n");
    for (const Target &target : targets) {
        text += QLatin1Char('\n') + entryMarker + QDir::toNativeSeparators(target.path);
        const int others = int(target.otherSubjects.size());
        // With S1 selected in a file that also holds S2 and S3, others is 2 and the line ends in
        // "2 more subject(s) ... would go too: S2, S3". arg() works on the translated part alone,
        // so a "%1" in the path stays untouched.
        if (others > 0)
            text += tr(" (%n more subject(s) in this file, not selected, would go too: %1)",
                       nullptr, others)
                        .arg(target.otherSubjects.join(QStringLiteral(", ")));
    }
    return text;
}
