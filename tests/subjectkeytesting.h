#pragma once

// Subject keys in test expectations: each key as its id and file name run
// together, the form in which the list's order shows at a glance.

#include "core/data/subjectkey.h"

#include <QList>
#include <QStringList>

namespace SubjectKeyTesting {

inline QStringList joinedKeys(const QList<SubjectKey> &keys)
{
    QStringList joined;
    for (const SubjectKey &key : keys)
        joined.append(key.subjectId + key.fileName);
    return joined;
}

} // namespace SubjectKeyTesting
