#include "core/history/journallocation.h"

#include "core/settings/appconstants.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace JournalLocation {

namespace {

const QString suffix = QStringLiteral(".quillmar-history");

} // namespace

QString besideDataFile(const QString &dataFilePath)
{
    const QFileInfo file(dataFilePath);
    return file.absoluteDir().filePath(QLatin1Char('.') + file.fileName() + suffix);
}

QString inDataLocation(const QString &canonicalPath)
{
    const QByteArray hash =
        QCryptographicHash::hash(canonicalPath.toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString folder = AppConstants::userDataFolder() + QStringLiteral("/history");
    return folder + QLatin1Char('/') + QString::fromLatin1(hash) + suffix;
}

QString of(const QString &dataFilePath, const QString &canonicalPath, bool *beside)
{
    // SQLite keeps its write-ahead log beside the journal, so the folder
    // itself must take new files.
    *beside = QFileInfo(QFileInfo(dataFilePath).absolutePath()).isWritable();
    if (*beside)
        return besideDataFile(dataFilePath);
    return inDataLocation(canonicalPath.isEmpty() ? QFileInfo(dataFilePath).absoluteFilePath()
                                                  : canonicalPath);
}

namespace {

QString stamped(const QString &journalPath, const QString &why)
{
    return journalPath + QLatin1Char('.') + why + QLatin1Char('-') +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

} // namespace

QString setAsideName(const QString &journalPath)
{
    return stamped(journalPath, QStringLiteral("damaged"));
}

QString otherFileName(const QString &journalPath)
{
    return stamped(journalPath, QStringLiteral("other-file"));
}

} // namespace JournalLocation
