#pragma once

#include <QString>

// Whether a folder is on a network drive (NFS, SMB/CIFS, AFS, Ceph, 9P...)
// or on a FUSE file system, where SQLite's write-ahead log must not be used:
// its shared index lives in memory mapped from a file, which other machines
// do not see and some FUSE file systems cannot map at all.
namespace FolderFilesystem {

// The name of the network or FUSE file system that holds folder ("NFS",
// "SMB", "FUSE"...); empty for a local one, or one that cannot be told.
// With QUILLMAR_TEST_NETWORK_FOLDERS=1 every folder is on "NFS", since tests
// cannot mount one.
QString sharedName(const QString &folder);

// The name for a file system type as Linux's statfs() gives it (f_type);
// empty for a local one.
QString sharedNameOfLinuxType(qint64 type);

// The name for a file system type as macOS's statfs() gives it
// (f_fstypename); empty for a local one.
QString sharedNameOfMacType(const QString &type);

} // namespace FolderFilesystem
