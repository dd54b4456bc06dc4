#pragma once

#include <QString>

// Whether a journal was written for the data file it is found for: a new
// file under an old name (the next study's pse_101.dat, copied in where the
// last one was deleted and its hidden journal stayed) must not take the old
// participant's text as its originals, undo or restore. Each story that file
// and journal share tells for or against the journal: against where its row,
// which Inquisit wrote and no scorer changes, is not the recorded one; else
// for where its response is the one the journal last recorded (or the one
// before it, which a save cut off after its entry leaves), the original, or
// the original with codes put in (by another program). Another program's
// edits leave a file the journal's; a file of which fewer stories tell for
// the journal than against it is another file.
class JournalOwnership
{
public:
    void addOtherRow() { ++m_against; }
    // An empty response tells nothing: a participant of either file may have
    // left that story empty.
    void addResponse(const QString &now, bool recorded);

    bool belongs() const { return m_against == 0 || m_for > m_against; }

    // Whether every character of original but blanks is in now, in order:
    // codes and blanks were put in, nothing of the original's text taken out.
    // An original of blanks only keeps nothing.
    static bool keepsTextOf(const QString &original, const QString &now);

private:
    int m_for = 0;
    int m_against = 0;
};
