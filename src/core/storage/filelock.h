#pragma once

#include <QString>

#include <memory>

class QLockFile;

// An exclusive advisory lock on a data file, held by a save from its
// change-on-disk check to its new stamp, so that the saves of several windows
// and command-line runs follow one another and each sees the one before it.
// On Unix the lock sits on the file itself: the system lets go of it whatever
// way its process ends, so a killed save never leaves it stuck, and a folder
// that refuses new files needs no lock file. Elsewhere a lock file beside the
// data file stands in, and one whose process is gone is taken over.
class FileLock
{
public:
    // Waits a few seconds at most for another save of the file to end.
    explicit FileLock(const QString &path);
    ~FileLock();

    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isLocked() const { return m_locked; }

private:
    bool m_locked = false;
#ifdef Q_OS_UNIX
    int m_descriptor = -1;
#else
    std::unique_ptr<QLockFile> m_lockFile;
#endif
};
