#pragma once

#include <QStringList>

class QSettings;

// The data files loaded when the window last closed, each with its size and
// modification time then, so that a file changed or removed since is not
// opened again unnoticed.
class SessionFiles
{
public:
    struct Check
    {
        // Unchanged since the session closed, in the order they were loaded.
        QStringList reopen;
        // One line per file left out: its name and why.
        QStringList problems;
    };

    explicit SessionFiles(QSettings &store);

    // Nothing is written while no session had files and none has now.
    void store(const QStringList &paths);
    Check check() const;

private:
    QSettings &m_store;
};
