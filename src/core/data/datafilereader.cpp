#include "core/data/datafilereader.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString sizeText(qint64 bytes)
{
    return DataFileReader::tr("%1 (%2 bytes)")
        .arg(QLocale().formattedDataSize(bytes), QLocale().toString(bytes));
}

QString notRegularReason()
{
    return DataFileReader::tr("This is no regular file (it is a device, a pipe or a socket), so "
                              "it was not read.");
}

QString tooLargeReason(qint64 size, qint64 available)
{
    return DataFileReader::tr("The file is %1 large; loading it would take more memory than is "
                              "free (%2), so it was not read.")
        .arg(sizeText(size), sizeText(available));
}

QString changedWhileReadReason()
{
    return DataFileReader::tr("The file changed its size while it was read (another program may "
                              "still be writing it), so it was not loaded.");
}

// Opens path for reading without blocking on a pipe, and only when it is a
// regular file; checking the open file leaves no moment in which another
// file could take its place.
bool openRegularFile(const QString &path, QFile &file, qint64 &size, QString &failure)
{
#ifdef Q_OS_UNIX
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor == -1)
        return false;
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (!S_ISDIR(status.st_mode))
            failure = notRegularReason();
        ::close(descriptor);
        return false;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    size = qint64(status.st_size);
    // Read straight into the buffer of the whole file, not through a second one.
    return file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle);
#else
    const QFileInfo info(path);
    if (info.exists() && !info.isDir() && !info.isFile()) {
        failure = notRegularReason();
        return false;
    }
    file.setFileName(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    size = file.size();
    return true;
#endif
}

// Fresh memory is handed out a page at a time as the read fills it; in pages
// of 2 MB a large file takes a few hundred faults instead of thousands, which
// halves its read. Only the whole large pages inside the buffer are asked for,
// so that nothing but the buffer is affected.
void preferLargePages(QByteArray &buffer)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr quintptr largePage = quintptr(2) << 20;
    const auto start = reinterpret_cast<quintptr>(buffer.data());
    const quintptr first = (start + largePage - 1) & ~(largePage - 1);
    const quintptr end = (start + quintptr(buffer.size())) & ~(largePage - 1);
    // Advice only: where the system has no large pages, the read goes on as before.
    if (end > first)
        ::madvise(reinterpret_cast<void *>(first), size_t(end - first), MADV_HUGEPAGE);
#else
    Q_UNUSED(buffer);
#endif
}

} // namespace

bool DataFileReader::read(const QString &path, QByteArray &bytes, FileStamp &stamp,
                          QString &failure)
{
    QFile file;
    qint64 size = 0;
    if (!openRegularFile(path, file, size, failure))
        return false;
    stamp = FileStamp::ofDescriptor(file.handle());
    // Any machine holds a small file; asking costs more than reading it.
    constexpr qint64 alwaysHeldBytes = 1 << 20;
    const qint64 available = size <= alwaysHeldBytes ? -1 : availableMemory();
    if (available >= 0 && size > available / memoryPerByte) {
        failure = tooLargeReason(size, available);
        return false;
    }
    bytes.resize(size);
    preferLargePages(bytes);
    qint64 done = 0;
    while (done < size) {
        const qint64 count = file.read(bytes.data() + done, size - done);
        if (count <= 0)
            break;
        done += count;
    }
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return false;
    }
    // Fewer bytes than the size said, or more behind them: the file is being written.
    char beyond;
    if (done != size || file.read(&beyond, 1) != 0) {
        bytes.clear();
        failure = changedWhileReadReason();
        return false;
    }
    return true;
}

qint64 DataFileReader::availableMemory()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        const QByteArray prefix = "MemAvailable:";
        for (QByteArray line = meminfo.readLine(); !line.isEmpty(); line = meminfo.readLine()) {
            if (line.startsWith(prefix)) {
                bool ok = false;
                const qint64 kibibytes =
                    line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong(&ok);
                return ok ? kibibytes * 1024 : -1;
            }
        }
    }
#if defined(Q_OS_UNIX) && defined(_SC_AVPHYS_PAGES)
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return qint64(pages) * pageSize;
#endif
    return -1;
}
