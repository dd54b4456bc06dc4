/*
 * Stores the loaded files as a settings array of path, size and modification time, and later sorts
 * them into files to reopen and problems to report. store and check must use the same keys. The
 * comparison rests on size and time alone; the contents are not read.
 */
#include "gui/mainwindow/sessionfiles.h"

#include "core/settings/settingskeys.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString pathKey = QStringLiteral("path");
const QString sizeKey = QStringLiteral("size");
const QString modifiedKey = QStringLiteral("modified");

qint64 modifiedMSecs(const QFileInfo &file)
{
    return file.lastModified().toMSecsSinceEpoch();
}

} // namespace

SessionFiles::SessionFiles(QSettings &store)
    : m_store(store)
{}

void SessionFiles::store(const QStringList &paths)
{
    // The array's "size" key tells whether a session was stored before. If so, an empty list is
    // still written, or the old files would be opened again.
    if (paths.isEmpty() && !m_store.contains(SettingsKeys::sessionFiles + QStringLiteral("/size")))
        return;
    // Without this, entries of a longer earlier array would stay behind the new ones.
    m_store.remove(SettingsKeys::sessionFiles);
    m_store.beginWriteArray(SettingsKeys::sessionFiles, int(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        const QFileInfo file(paths.at(i));
        m_store.setArrayIndex(i);
        m_store.setValue(pathKey, paths.at(i));
        m_store.setValue(sizeKey, file.size());
        m_store.setValue(modifiedKey, modifiedMSecs(file));
    }
    m_store.endArray();
}

SessionFiles::Check SessionFiles::check() const
{
    Check result;
    const int count = m_store.beginReadArray(SettingsKeys::sessionFiles);
    for (int i = 0; i < count; ++i) {
        m_store.setArrayIndex(i);
        const QString path = m_store.value(pathKey).toString();
        if (path.isEmpty())
            continue;
        const QFileInfo file(path);
        const QString name = QDir::toNativeSeparators(path);
        if (!file.exists())
            result.problems.append(
                QCoreApplication::translate("SessionFiles", "%1: the file no longer exists")
                    .arg(name));
        else if (file.size() != m_store.value(sizeKey).toLongLong() ||
                 modifiedMSecs(file) != m_store.value(modifiedKey).toLongLong())
            result.problems.append(
                QCoreApplication::translate("SessionFiles",
                                            "%1: the file was changed since the last session")
                    .arg(name));
        else
            result.reopen.append(path);
    }
    // Closes the array's group, so that later keys of the shared store are not looked up inside
    // it.
    m_store.endArray();
    return result;
}
