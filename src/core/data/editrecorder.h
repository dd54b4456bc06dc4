#pragma once

#include "core/data/changeorigin.h"
#include "core/data/storykey.h"

#include <QString>

// Where a data file's edits are recorded before they are saved: the history
// sits above the records and is handed to the file that it records for.
class EditRecorder
{
public:
    virtual ~EditRecorder() = default;

    // A field of a story goes from before to after; cause says why.
    virtual void recordEdit(const StoryKey &story, const QString &field, const QString &before,
                            const QString &after, const ChangeCause &cause) = 0;
    // The next typing starts an entry of its own (a cursor jump, a story switch).
    virtual void endBurst() = 0;
    // From now on the slow part of recording may run on a thread of the
    // recorder's own, and recordEdit() return before it is done: the file
    // is saved in the background.
    virtual void recordInBackground() = 0;
    // Returns once the edits handed over are recorded, so that the save that
    // follows holds nothing the history lacks; from any thread.
    virtual void waitUntilRecorded() = 0;
};
