#pragma once

#include "core/data/recordersource.h"

class HistoryStatus;

// Attaches each loaded data file's change journal, reporting to one
// program's history status. One that may be written is brought in line with
// the records as loaded at its first entry.
class JournalAttacher : public RecorderSource
{
public:
    // status outlives every journal attached.
    explicit JournalAttacher(HistoryStatus &status);

    bool attach(const QSharedPointer<DataFile> &file, const QList<SubjectFile> &records,
                const StoryFilter &stories, JournalAccess access) const override;
    void prefetch(const DataFile &file, int recentChanges) const override;

private:
    HistoryStatus &m_status;
};
