#pragma once

#include <QHashFunctions>
#include <QMetaType>

// Names a loaded subject of a Document. It never dangles: once the subject is
// removed, or loaded anew, the document refuses it, and no other subject of
// any document takes its number while the program runs.
class SubjectHandle
{
public:
    SubjectHandle() = default;
    explicit SubjectHandle(quint64 id)
        : m_id(id)
    {}

    bool isNull() const { return m_id == 0; }
    quint64 id() const { return m_id; }

    friend bool operator==(SubjectHandle a, SubjectHandle b) { return a.m_id == b.m_id; }
    friend bool operator!=(SubjectHandle a, SubjectHandle b) { return a.m_id != b.m_id; }
    friend size_t qHash(SubjectHandle handle, size_t seed = 0) { return qHash(handle.m_id, seed); }

private:
    quint64 m_id = 0;
};

Q_DECLARE_METATYPE(SubjectHandle)
