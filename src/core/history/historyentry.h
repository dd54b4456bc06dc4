#pragma once

#include "core/data/changeorigin.h"
#include "core/data/storykey.h"

#include <QString>

// One entry of a data file's change journal: a field of a story went from
// before to after.
struct HistoryEntry
{
    qint64 id = 0;
    // UTC, ISO 8601 with milliseconds, so that entries of several files order by it.
    QString time;
    StoryKey story;
    QString field;
    QString before;
    QString after;
    ChangeOrigin origin = ChangeOrigin::Typing;
    // The entry an undo takes back or a redo applies again; 0 for other origins.
    qint64 target = 0;
    // The program run that made the entry.
    QString session;
};
