/*
 * Keeps the list of recently opened paths under one settings key. Each change reads the stored
 * list afresh, works on a copy and writes it back, so objects over the same store hold no state of
 * their own.
 */
#include "gui/mainwindow/recentfiles.h"

#include "core/settings/settingskeys.h"

#include <QSettings>

RecentFiles::RecentFiles(QSettings &store)
    : m_store(store)
{}

QStringList RecentFiles::paths() const
{
    return m_store.value(SettingsKeys::recentFiles).toStringList().mid(0, maximumCount);
}

void RecentFiles::add(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    QStringList recent = this->paths();
    for (const QString &path : paths)
        recent.removeAll(path);
    // With a, b, c stored, adding c, d gives c, d, a, b; removeDuplicates then covers a path named
    // twice in the argument.
    recent = paths + recent;
    recent.removeDuplicates();
    store(recent.mid(0, maximumCount));
}

void RecentFiles::remove(const QString &path)
{
    QStringList recent = paths();
    if (recent.removeAll(path) > 0)
        store(recent);
}

void RecentFiles::clear()
{
    if (m_store.contains(SettingsKeys::recentFiles))
        store({});
}

// A settings file written is flushed to disk: an unchanged list is not written.
void RecentFiles::store(const QStringList &paths)
{
    if (m_store.contains(SettingsKeys::recentFiles) &&
        m_store.value(SettingsKeys::recentFiles).toStringList() == paths)
        return;
    m_store.setValue(SettingsKeys::recentFiles, paths);
}
