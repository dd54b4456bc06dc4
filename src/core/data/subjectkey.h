#pragma once

#include <QHashFunctions>
#include <QString>

// A loaded subject is known by its id together with the name of its data file
// (without folder): subject "1" of 23.dat and subject "12" of 3.dat are two
// subjects, although their id and file name run together alike.
class SubjectKey
{
public:
    SubjectKey() = default;
    SubjectKey(const QString &subjectId, const QString &fileName)
        : subjectId(subjectId)
        , fileName(fileName)
    {}

    QString subjectId;
    QString fileName;

    friend bool operator==(const SubjectKey &a, const SubjectKey &b)
    {
        return a.subjectId == b.subjectId && a.fileName == b.fileName;
    }
    friend bool operator!=(const SubjectKey &a, const SubjectKey &b) { return !(a == b); }
    // The subject list's order: by id and file name run together, then by
    // file name for keys that run together alike.
    friend bool operator<(const SubjectKey &a, const SubjectKey &b);
    friend size_t qHash(const SubjectKey &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.subjectId, key.fileName);
    }
};
