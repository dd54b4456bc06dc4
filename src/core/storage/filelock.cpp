#include "core/storage/filelock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// A save takes well under a second; a lock held longer belongs to a save that
// hangs, and a keystroke must not wait for it.
constexpr int waitMSecs = 5000;
constexpr int retryMSecs = 5;

} // namespace

#ifdef Q_OS_UNIX

FileLock::FileLock(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Some network file systems lock only a file open for writing.
    m_descriptor = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_descriptor < 0)
        m_descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_descriptor < 0)
        return;
    const QDeadlineTimer deadline(waitMSecs);
    while (!(m_locked = ::flock(m_descriptor, LOCK_EX | LOCK_NB) == 0)) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired())
            return;
        QThread::msleep(retryMSecs);
    }
}

FileLock::~FileLock()
{
    // Closing the descriptor lets go of the lock.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

#else

FileLock::FileLock(const QString &path)
    : m_lockFile(std::make_unique<QLockFile>(path + QStringLiteral(".lock")))
{
    // Only a lock whose process is gone counts as stale, however old it is.
    m_lockFile->setStaleLockTime(0);
    // A folder that refuses the lock file refuses every other save's as well.
    m_locked = m_lockFile->tryLock(waitMSecs) || m_lockFile->error() == QLockFile::PermissionError;
}

FileLock::~FileLock() = default;

#endif
