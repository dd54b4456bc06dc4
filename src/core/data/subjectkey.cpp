/*
 * Compares two keys unit by unit across the seam between id and file name, without building a
 * joined string.
 */
#include "core/data/subjectkey.h"

namespace {

// The i-th unit of id and file name run together, without joining them.
QChar unitAt(const SubjectKey &key, qsizetype i)
{
    return i < key.subjectId.size() ? key.subjectId.at(i)
                                    : key.fileName.at(i - key.subjectId.size());
}

} // namespace

bool operator<(const SubjectKey &a, const SubjectKey &b)
{
    const qsizetype lengthA = a.subjectId.size() + a.fileName.size();
    const qsizetype lengthB = b.subjectId.size() + b.fileName.size();
    const qsizetype common = qMin(lengthA, lengthB);
    for (qsizetype i = 0; i < common; ++i) {
        const QChar unitA = unitAt(a, i);
        const QChar unitB = unitAt(b, i);
        if (unitA != unitB)
            return unitA < unitB;
    }
    if (lengthA != lengthB)
        return lengthA < lengthB;
    // "1" with "23.dat" and "12" with "3.dat" both run together as "123.dat"; "23.dat" sorts
    // before "3.dat", so subject "1" comes first.
    return a.fileName < b.fileName;
}
