/*
 * Counts each story as one vote, for or against the journal.
 */
#include "core/data/journalownership.h"

void JournalOwnership::addRow(bool recorded)
{
    ++(recorded ? m_for : m_against);
}

void JournalOwnership::addResponse(const QString &now, bool recorded)
{
    if (!now.isEmpty())
        addRow(recorded);
}
