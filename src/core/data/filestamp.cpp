#include "core/data/filestamp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

FileStamp FileStamp::current(const QString &path)
{
    const QFileInfo info(path);
    FileStamp stamp;
    if (info.isFile()) {
        stamp.m_size = info.size();
        stamp.m_modifiedMSecs = info.lastModified().toMSecsSinceEpoch();
    }
    return stamp;
}

void FileStamp::recordContent(QByteArrayView content)
{
    // A time on a whole second most likely comes from a file system that keeps
    // no finer time, where a second write within that second looks the same.
    m_checksContent = m_modifiedMSecs % 1000 == 0;
    if (m_checksContent)
        m_contentHash = contentHash(content);
}

bool FileStamp::matches(const QString &path) const
{
    const FileStamp now = current(path);
    if (m_size < 0 || now.m_size != m_size || now.m_modifiedMSecs != m_modifiedMSecs)
        return false;
    if (!m_checksContent)
        return true;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && contentHash(file.readAll()) == m_contentHash;
}

size_t FileStamp::contentHash(QByteArrayView content)
{
    // Any fixed non-zero seed: it lets Qt use its fastest hash.
    constexpr size_t seed = 0x9E3779B9;
    return qHashBits(content.data(), size_t(content.size()), seed);
}
