#pragma once

#include <QStringList>

class QSettings;

// The data files opened last, newest first, at most ten, kept in the settings
// store. The key is written only once a file was opened, so a first start
// leaves the store as it was.
class RecentFiles
{
public:
    static constexpr int maximumCount = 10;

    explicit RecentFiles(QSettings &store);

    QStringList paths() const;
    // Moves the files to the front, in the order given.
    void add(const QStringList &paths);
    void remove(const QString &path);
    void clear();

private:
    void store(const QStringList &paths);

    QSettings &m_store;
};
