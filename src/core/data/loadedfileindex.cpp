#include "core/data/loadedfileindex.h"

#include "core/data/datafile.h"

#include <QCoreApplication>

namespace {

// Whether a record stands for a loaded subject; a default-constructed one holds no key.
bool holdsKey(const SubjectFile &record)
{
    return record.dataFile || !record.subjectId.isEmpty();
}

} // namespace

LoadedFileIndex::LoadedFileIndex(const SubjectMap &subjects)
{
    for (auto it = subjects.cbegin(); it != subjects.cend(); ++it) {
        if (it->dataFile && !it->dataFile->canonicalPath().isEmpty())
            m_canonicalPaths.insert(it->dataFile->canonicalPath());
        if (holdsKey(*it))
            m_keys.insert(it.key());
    }
}

QString LoadedFileIndex::conflictOf(const QString &canonicalPath,
                                    const QList<SubjectKey> &keys) const
{
    if (!canonicalPath.isEmpty() && m_canonicalPaths.contains(canonicalPath))
        return alreadyLoadedReason();
    for (const SubjectKey &key : keys) {
        if (m_keys.contains(key))
            return keysTakenReason();
    }
    return {};
}

void LoadedFileIndex::add(const QString &canonicalPath, const QList<SubjectKey> &keys)
{
    if (!canonicalPath.isEmpty())
        m_canonicalPaths.insert(canonicalPath);
    for (const SubjectKey &key : keys)
        m_keys.insert(key);
}

// The texts keep the context of the parser that first gave them, so that
// their translations stay.
QString LoadedFileIndex::alreadyLoadedReason()
{
    return QCoreApplication::translate("DatParser", "This file is already loaded.");
}

QString LoadedFileIndex::keysTakenReason()
{
    return QCoreApplication::translate(
        "DatParser", "Subjects of this file have the same names as those of a loaded file in "
                     "another folder; rename one of the files to load both.");
}
