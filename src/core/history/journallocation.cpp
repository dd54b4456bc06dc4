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
    const QString besidePath = besideDataFile(dataFilePath);
    const QString elsewhere = inDataLocation(
        canonicalPath.isEmpty() ? QFileInfo(dataFilePath).absoluteFilePath() : canonicalPath);
    // A journal that exists is the file's history wherever the folder's
    // permissions stand now. A new one goes beside the file where SQLite can
    // keep its write-ahead log there, that is where the folder takes new files.
    *beside = QFileInfo::exists(besidePath) ||
              (!QFileInfo::exists(elsewhere) &&
               QFileInfo(QFileInfo(dataFilePath).absolutePath()).isWritable());
    return *beside ? besidePath : elsewhere;
}

QString setAsideName(const QString &journalPath)
{
    return journalPath + QStringLiteral(".damaged-") +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

} // namespace JournalLocation
