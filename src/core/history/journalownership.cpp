/*
 * Tallies non-empty responses for or against a journal, and tests whether a text's characters
 * survive in order.
 */
#include "core/history/journalownership.h"

void JournalOwnership::addResponse(const QString &now, bool recorded)
{
    if (!now.isEmpty())
        ++(recorded ? m_for : m_against);
}

bool JournalOwnership::keepsTextOf(const QString &original, const QString &now)
{
    qsizetype at = 0;
    bool anyText = false;
    for (const QChar c : original) {
        if (c.isSpace())
            continue;
        anyText = true;
        // Insertions are skipped: "a b" is kept in "xayb", but "ab" is not in "ba".
        while (at < now.size() && now.at(at) != c)
            ++at;
        if (at == now.size())
            return false;
        // Each character counts once, so "aa" needs two.
        ++at;
    }
    return anyText;
}
