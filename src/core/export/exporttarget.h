#pragma once

#include "core/storage/filestamp.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// Where an export may write. It never writes over a data file that is loaded
// or named for the export, whatever name leads to it (another spelling of its
// path, a link, a hard link), nor through a symbolic link at its target,
// which could lead anywhere outside the chosen place, nor over a pipe or a
// device, which a new file would replace.
class ExportTarget
{
    Q_DECLARE_TR_FUNCTIONS(ExportTarget)

public:
    ExportTarget() = default;
    // dataFiles: the data files, and folders of data files, the export reads.
    explicit ExportTarget(const QStringList &dataFiles);

    // Why path must not be written, or empty when it may.
    QString refusal(const QString &path) const;
    bool isDataFile(const QString &path) const;
    static bool isLink(const QString &path);

private:
    QStringList m_canonicalPaths;
    QList<FileStamp> m_files;
};
