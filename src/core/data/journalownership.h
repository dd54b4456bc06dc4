#pragma once

#include <QString>

// Whether a journal was written for the data file it is found for: a new
// file under an old name (the next study's pse_101.dat, copied in where the
// last one was deleted and its hidden journal stayed) must not take the old
// participant's text as its originals, undo or restore. Each story that file
// and journal share tells for or against the journal: by its row, which
// Inquisit wrote and no scorer changes, or, where the journal recorded no row
// (a journal of an earlier version), by a response that is the one the
// journal last recorded or the original. Another program's edit of some
// stories leaves the file the journal's; a file of which fewer stories tell
// for the journal than against it is another file.
class JournalOwnership
{
public:
    void addRow(bool recorded);
    // An empty response tells nothing: a participant of either file may have
    // left that story empty.
    void addResponse(const QString &now, bool recorded);

    bool belongs() const { return m_against == 0 || m_for > m_against; }

private:
    int m_for = 0;
    int m_against = 0;
};
