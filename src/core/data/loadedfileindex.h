#pragma once

#include "core/data/subjectfile.h"
#include "core/data/subjectkey.h"

#include <QList>
#include <QSet>
#include <QString>

// The data files and subject keys of a store of subjects, kept in hashes, so
// that a file that would be held twice, or would take keys another file
// holds, is found at a cost that does not grow with the files loaded.
class LoadedFileIndex
{
public:
    explicit LoadedFileIndex(const SubjectMap &subjects);

    // Why a file of that canonical path (empty when it did not exist) with
    // those subject keys cannot join the subjects; empty when it can.
    QString conflictOf(const QString &canonicalPath, const QList<SubjectKey> &keys) const;
    void add(const QString &canonicalPath, const QList<SubjectKey> &keys);

    // The reasons conflictOf() gives.
    static QString alreadyLoadedReason();
    static QString keysTakenReason();

private:
    QSet<QString> m_canonicalPaths;
    QSet<SubjectKey> m_keys;
};
