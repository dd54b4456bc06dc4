#pragma once

#include <QString>

// Where the change journal of a data file lives: beside it as the hidden file
// ".<data file name>.quillmar-history", so that it travels with the data when
// a lab copies the folder (a name too long to hold that name and its
// companions' is cut short and a hash of it added); under the user's data
// location, named after the data file's canonical path, when that folder was
// not writable when the journal was made, or is on a network drive or FUSE
// file system: SQLite's write-ahead log must not be used there, and a journal
// on the local disk is safe. A journal found beside a file in such a folder
// is left alone.
namespace JournalLocation {

QString besideDataFile(const QString &dataFilePath);
QString inDataLocation(const QString &canonicalPath);

// The journal that exists, besideDataFile() first, then inDataLocation();
// where there is none, besideDataFile() when the data file's folder is
// writable, else inDataLocation(). Always inDataLocation() for a folder on a
// network drive or FUSE file system, and whyElsewhere says why; it is empty
// otherwise.
QString of(const QString &dataFilePath, const QString &canonicalPath, bool *beside,
           QString *whyElsewhere);

// The name a damaged journal is set aside under: its name and a UTC time stamp.
QString setAsideName(const QString &journalPath);
// The name a journal written for another file of its name is set aside under.
QString otherFileName(const QString &journalPath);

} // namespace JournalLocation
