#pragma once

#include "core/storage/filestamp.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Reads the bytes of a data file whole, and only of a regular file that fits
// into memory: a pipe, a device or a socket could block or never end, and a
// file too large would take the memory of the whole machine. A file that
// changes its size while it is read is refused as well, since its bytes need
// not be any version of it.
class DataFileReader
{
    Q_DECLARE_TR_FUNCTIONS(DataFileReader)

public:
    // Loading holds the text and the table of a file beside its bytes; the
    // most a file's bytes ever take, as measured, is below this many times
    // their number.
    static constexpr qint64 memoryPerByte = 7;

    // The bytes of the file at path and the stamp of the file they were read
    // from, taken before reading; or false and why not.
    static bool read(const QString &path, QByteArray &bytes, FileStamp &stamp, QString &failure);

    // The memory the system can still give this process, or -1 when unknown.
    static qint64 availableMemory();
};
