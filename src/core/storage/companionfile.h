#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

// A file Quillmar writes for a data file, beside it or in the user's data
// location: the journal and its log and index, the agreement note, an
// in-place copy and its record. In a shared folder another user may plant a
// link at such a path: it is never followed, so nothing of where it leads is
// read or changed. A new one has its permissions from the moment it exists,
// so that it is never readable by more people than the data file.
class CompanionFile
{
    Q_DECLARE_TR_FUNCTIONS(CompanionFile)

public:
    struct Permissions
    {
        quint32 mode = 0600;
        // -1 keeps what the file was made with.
        qint64 owner = -1;
        qint64 group = -1;
    };
    // The data file's read and write bits (the owner's always), its owner
    // where this process may give it, and its group.
    static Permissions of(const QString &dataFilePath);
    // A file of the user's own data location: only the user's.
    static Permissions userOnly() { return {}; }

    // Why the companion at path may not be used: a link, or no regular file.
    // Empty when it may, also when it does not exist.
    static QString refusal(const QString &path);

    // Makes the file at path, which must not exist yet, with permissions and
    // bytes, without a flush. False with failure when it cannot.
    static bool create(const QString &path, const QByteArray &bytes, const Permissions &permissions,
                       QString *failure);
    // Opens an existing regular file for reading, not through a link.
    static bool openForReading(const QString &path, QFile &file);
    // A new file with permissions and bytes takes path's place; a link there
    // is replaced, not followed. With sync, the bytes are on the disk first.
    static bool replace(const QString &path, const QByteArray &bytes,
                        const Permissions &permissions, bool sync, QString *failure);
    // Removes the new files that replaces of path left under a temporary name
    // when their process was killed before the rename. Only while no other
    // replace of path can be under way.
    static void removeLeftovers(const QString &path);
    // Gives permissions to a file at path that belongs to this user (one made
    // before they were kept, a log that SQLite made).
    static void conform(const QString &path, const Permissions &permissions);
};
