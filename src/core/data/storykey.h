#pragma once

#include <QHashFunctions>
#include <QString>

// A story as the journal knows it: its subject, its trialcode and which story
// of that subject with that trialcode it is (1-based). Row numbers would
// not survive an edit of the file by another program; this does.
struct StoryKey
{
    QString subject;
    QString trialcode;
    int occurrence = 0;

    bool isValid() const { return occurrence > 0; }
    friend bool operator==(const StoryKey &a, const StoryKey &b)
    {
        return a.occurrence == b.occurrence && a.subject == b.subject && a.trialcode == b.trialcode;
    }
    friend bool operator!=(const StoryKey &a, const StoryKey &b) { return !(a == b); }
};

inline size_t qHash(const StoryKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.subject, key.trialcode, key.occurrence);
}
