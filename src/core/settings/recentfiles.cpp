/*
 * Keeps a newest-first list of paths in the caller's settings store, which must outlive the object
 * as no copy is held here.
 */
#include "core/settings/recentfiles.h"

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
    // Adding C and A to A, B gives C, A, B.
    recent = paths + recent;
    // Only repeats within the given paths can be left; the first stays.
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

void RecentFiles::store(const QStringList &paths)
{
    m_store.setValue(SettingsKeys::recentFiles, paths);
}
