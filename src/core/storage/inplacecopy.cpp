#include "core/storage/inplacecopy.h"

#include "core/settings/appconstants.h"
#include "core/storage/companionfile.h"
#include "core/storage/filelock.h"
#include "core/storage/filestamp.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The record: the file's path, then the size and hash of the version being
// written and the file's identity on the disk, one to a line. A record of an
// earlier version has no identity.
struct Record
{
    QString path;
    qint64 nextSize = -1;
    QByteArray nextHash;
    QString identity;
};

// What the file at a record's path is to the save the record was kept for.
enum class Outcome
{
    // Nothing of the save reached the file.
    Untouched,
    // The save was cut off.
    Torn,
    // Another file took the name, or the file was written again since.
    ChangedSince,
};

QByteArray hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QString copiesFolder()
{
    return AppConstants::userDataFolder() + QStringLiteral("/in-place-copies");
}

QString baseName(const QString &path, const QString &canonicalPath)
{
    const QString key =
        canonicalPath.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonicalPath;
    return copiesFolder() + QLatin1Char('/') +
           QString::fromLatin1(
               QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Only the user's, as everything in the data location: a copy of a file that
// others may not read must not be readable by them either.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QString failure;
    return CompanionFile::replace(path, bytes, CompanionFile::userOnly(), true, &failure);
}

QByteArray readAll(QFile &file, bool *ok)
{
    const QByteArray bytes = *ok ? file.readAll() : QByteArray();
    *ok = *ok && file.error() == QFileDevice::NoError;
    return bytes;
}

QByteArray readWhole(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return readAll(file, ok);
}

// The copy and its record are read only where they are, never through a link.
QByteArray readKept(const QString &path, bool *ok)
{
    QFile file;
    *ok = CompanionFile::openForReading(path, file);
    return readAll(file, ok);
}

bool readRecord(const QString &recordPath, Record &record)
{
    bool ok = false;
    const QList<QByteArray> lines = readKept(recordPath, &ok).split('\n');
    if (!ok || lines.size() < 3)
        return false;
    record.path = QString::fromUtf8(lines.at(0));
    record.nextSize = lines.at(1).toLongLong(&ok);
    record.nextHash = lines.at(2);
    if (lines.size() > 4)
        record.identity = QString::fromUtf8(lines.at(3));
    return ok;
}

// A write in place keeps the file's identity, and one cut off leaves the file
// no longer than the new version, or as long as the old one where that is
// longer and the write never came to cut it. Only such a file can be the torn
// result of the save: any other is a whole file that changed since, whatever
// another program made of it, and is never overwritten with the copy.
Outcome outcomeOf(const Record &record, const QByteArray &onDisk, const FileStamp &stamp,
                  const QByteArray &kept)
{
    if (onDisk == kept)
        return Outcome::Untouched;
    if (!record.identity.isEmpty() && stamp.identity() != record.identity)
        return Outcome::ChangedSince;
    const qint64 size = onDisk.size();
    if (size <= record.nextSize || size == kept.size())
        return Outcome::Torn;
    return Outcome::ChangedSince;
}

QString keptName(const QString &copyPath)
{
    return copyPath + QStringLiteral(".kept-") +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

bool writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    bool written = file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size() &&
                   file.flush() && file.resize(bytes.size());
#ifdef Q_OS_UNIX
    written = written && ::fsync(file.handle()) == 0;
#endif
    return written;
}

} // namespace

InPlaceCopy::InPlaceCopy(const QString &path, const QString &canonicalPath)
    : m_path(path)
{
    const QString base = baseName(path, canonicalPath);
    m_copyPath = base + QStringLiteral(".copy");
    m_recordPath = base + QStringLiteral(".record");
}

bool InPlaceCopy::keep(const QByteArray &current, const QByteArray &next, QString *failure)
{
    const QByteArray record = QFileInfo(m_path).absoluteFilePath().toUtf8() + '\n' +
                              QByteArray::number(next.size()) + '\n' + hashOf(next) + '\n' +
                              FileStamp::current(m_path).identity().toUtf8() + '\n';
    // The save holds the file's lock, so a record left now is of a save that
    // was cut off, and its copy may be all that is left of the old version.
    if (isStillNeeded(current)) {
        *failure = tr("The file has to be written in place, and the copy kept in %1 by an "
                      "earlier save that was cut off is still needed, so it was not written. "
                      "Open the file again to have that copy put back or set aside.")
                       .arg(QDir::toNativeSeparators(copiesFolder()));
        return false;
    }
    // A save killed while it kept its copy may have left the copy or the
    // record under a temporary name. The save holds the file's lock, so no
    // other save of the file is keeping them now.
    CompanionFile::removeLeftovers(m_copyPath);
    CompanionFile::removeLeftovers(m_recordPath);
    // The record only once the copy is whole: a record always has its copy.
    if (QDir().mkpath(copiesFolder()) && writeWhole(m_copyPath, current) &&
        writeWhole(m_recordPath, record))
        return true;
    remove();
    *failure = tr("The file has to be written in place, and no copy of it could be kept in %1 "
                  "first, so it was not written.")
                   .arg(QDir::toNativeSeparators(copiesFolder()));
    return false;
}

// The file is known to hold current. The copy is no longer needed once the
// recorded write ended, or when it holds current as well.
bool InPlaceCopy::isStillNeeded(const QByteArray &current) const
{
    Record record;
    if (!readRecord(m_recordPath, record))
        return false;
    if (current.size() == record.nextSize && hashOf(current) == record.nextHash)
        return false;
    bool keptRead = false;
    const QByteArray kept = readKept(m_copyPath, &keptRead);
    if (keptRead)
        return kept != current;
    return QFileInfo(m_copyPath).exists() || QFileInfo(m_copyPath).isSymLink();
}

void InPlaceCopy::remove() const
{
    QFile::remove(m_recordPath);
    QFile::remove(m_copyPath);
}

QString InPlaceCopy::restoreIfTorn(const QString &path, const QString &canonicalPath)
{
    const InPlaceCopy copy(path, canonicalPath);
    if (!QFileInfo::exists(copy.m_recordPath))
        return {};
    // A save of another process holds the lock while it writes in place, and
    // its copy and record are live: the file is not torn but being written.
    const FileLock lock(path);
    if (!lock.isLocked())
        return {};
    Record record;
    if (!readRecord(copy.m_recordPath, record))
        return {};
    // A save in place never takes a file away: a missing one was not torn.
    const FileStamp stamp = FileStamp::current(path);
    if (!stamp.exists())
        return {};
    bool read = false;
    const QByteArray onDisk = readWhole(path, &read);
    if (read && onDisk.size() == record.nextSize && hashOf(onDisk) == record.nextHash) {
        // The write ended; only the copy's removal did not.
        copy.remove();
        return {};
    }
    bool keptRead = false;
    const QByteArray kept = readKept(copy.m_copyPath, &keptRead);
    const QString shown = QDir::toNativeSeparators(path);
    if (read && keptRead) {
        switch (outcomeOf(record, onDisk, stamp, kept)) {
        case Outcome::Untouched:
            copy.remove();
            return {};
        case Outcome::ChangedSince: {
            const QString keptPath = keptName(copy.m_copyPath);
            if (!QFile::rename(copy.m_copyPath, keptPath))
                return tr("%1 changed since a save that wrote it in place, so it was left as it "
                          "is; the copy from before that save could not be set aside and stays "
                          "as %2.")
                    .arg(shown, QDir::toNativeSeparators(copy.m_copyPath));
            QFile::remove(copy.m_recordPath);
            return tr("%1 changed since a save that wrote it in place, so it was left as it "
                      "is; the copy from before that save, which should have gone once the save "
                      "ended, is kept as %2.")
                .arg(shown, QDir::toNativeSeparators(keptPath));
        }
        case Outcome::Torn:
            break;
        }
    }
    if (!read || !keptRead || !writeInPlace(path, kept)) {
        return tr("%1 was left half-written by a save that was cut off, and its copy from before "
                  "could not be put back; the copy is kept as %2.")
            .arg(shown, QDir::toNativeSeparators(copy.m_copyPath));
    }
    copy.remove();
    return tr("%1 was left half-written by a save that was cut off; its version from before that "
              "save was put back from the copy kept for it.")
        .arg(shown);
}
