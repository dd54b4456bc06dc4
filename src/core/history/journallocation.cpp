#include "core/history/journallocation.h"

#include "core/history/folderfilesystem.h"
#include "core/settings/appconstants.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace JournalLocation {

namespace {

const QString suffix = QStringLiteral(".quillmar-history");

// File systems name a file with at most 255 bytes, and the journal's longest
// companion, a damaged one's log, adds 29 to the journal's name.
constexpr qsizetype longestJournalName = 255 - 29;
constexpr int hashLength = 16;

// The name's first bytes, cut between two characters, and a hash of the
// whole name, which tells apart long names that begin alike.
QString shortenedName(const QString &name)
{
    const QByteArray whole = name.toUtf8();
    const qsizetype room = longestJournalName - 1 - 1 - hashLength - suffix.size();
    qsizetype end = room;
    // Back to the first byte of a character.
    while (end > 0 && (quint8(whole.at(end)) & 0xC0) == 0x80)
        --end;
    const QByteArray hash =
        QCryptographicHash::hash(whole, QCryptographicHash::Sha1).toHex().left(hashLength);
    return QString::fromUtf8(whole.left(end)) + QLatin1Char('~') + QString::fromLatin1(hash);
}

} // namespace

QString besideDataFile(const QString &dataFilePath)
{
    const QFileInfo file(dataFilePath);
    const QString usual = file.absoluteDir().filePath(QLatin1Char('.') + file.fileName() + suffix);
    // A name too long for the journal's companions has a shorter journal
    // name, unless a journal under the usual one is there already.
    if (QFileInfo(usual).fileName().toUtf8().size() <= longestJournalName ||
        QFileInfo::exists(usual))
        return usual;
    return file.absoluteDir().filePath(QLatin1Char('.') + shortenedName(file.fileName()) + suffix);
}

QString inDataLocation(const QString &canonicalPath)
{
    // The hash turns a path of any length into 40 hex digits that are valid in a file name; the
    // same path finds the same journal again.
    const QByteArray hash =
        QCryptographicHash::hash(canonicalPath.toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString folder = AppConstants::userDataFolder() + QStringLiteral("/history");
    return folder + QLatin1Char('/') + QString::fromLatin1(hash) + suffix;
}

namespace {

// Every scorer keeps a journal of their own on their own disk: no SQLite
// lock nor write-ahead log is shared across machines. A journal that an
// earlier version made beside the file is never opened, since that would
// use its log over the network.
QString whyNotOnNetworkDrive(const QString &dataFilePath, const QString &fileSystem)
{
    const QString why =
        QCoreApplication::translate("JournalLocation",
                                    "its folder is on a network drive (%1), where the journal "
                                    "cannot be shared safely.")
            .arg(fileSystem);
    const QString left = besideDataFile(dataFilePath);
    if (!QFileInfo::exists(left))
        return why;
    return why + QLatin1Char(' ') +
           QCoreApplication::translate("JournalLocation",
                                       "The journal beside it, %1, made by an earlier version, "
                                       "is left as it is.")
               .arg(QDir::toNativeSeparators(left));
}

} // namespace

QString of(const QString &dataFilePath, const QString &canonicalPath, bool *beside,
           QString *whyElsewhere)
{
    const QString folder = QFileInfo(dataFilePath).absolutePath();
    const QString besidePath = besideDataFile(dataFilePath);
    const QString elsewhere = inDataLocation(
        canonicalPath.isEmpty() ? QFileInfo(dataFilePath).absoluteFilePath() : canonicalPath);
    whyElsewhere->clear();
    // Not even read beside the file there: reading uses the log too.
    if (const QString fileSystem = FolderFilesystem::sharedName(folder); !fileSystem.isEmpty()) {
        *beside = false;
        *whyElsewhere = whyNotOnNetworkDrive(dataFilePath, fileSystem);
        return elsewhere;
    }
    // A journal that exists is the file's history wherever the folder's
    // permissions stand now. A new one goes beside the file where SQLite can
    // keep its write-ahead log there, that is where the folder takes new files.
    *beside = QFileInfo::exists(besidePath) ||
              (!QFileInfo::exists(elsewhere) && QFileInfo(folder).isWritable());
    return *beside ? besidePath : elsewhere;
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
