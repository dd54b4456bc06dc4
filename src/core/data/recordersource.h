#pragma once

#include "core/data/journalaccess.h"

#include <QList>
#include <QSharedPointer>

class DataFile;
class SubjectFile;
struct StoryFilter;

// Gives a loaded data file the history its edits are recorded in: the
// history sits above the records, and whoever loads hands one in.
class RecorderSource
{
public:
    virtual ~RecorderSource() = default;

    // Attaches the history of file, whose records as loaded (their stories
    // under stories) are records, unless it has one; false when none was
    // attached. Only a program that writes the file asks to write it. The
    // history may keep records, which hold no data file and stay unchanged.
    virtual bool attach(const QSharedPointer<DataFile> &file, const QList<SubjectFile> &records,
                        const StoryFilter &stories, JournalAccess access) const = 0;
    // Reads the last recentChanges changes of the file's history on this
    // thread, then lets go of it there: the thread that adds the records
    // opens it again at its use.
    virtual void prefetch(const DataFile &file, int recentChanges) const = 0;
};
