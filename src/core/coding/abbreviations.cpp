/*
 * Merges the built-in abbreviations with the added ones into one list sorted without regard to
 * case, and looks words up in it by binary search.
 */
#include "core/coding/abbreviations.h"

#include <QFile>

#include <algorithm>

namespace {

bool lessIgnoringCase(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

Abbreviations::Abbreviations(const QStringList &added)
    : m_entries(builtIn())
{
    for (const QString &entry : added) {
        const QString word = entry.trimmed();
        if (word.isEmpty() || word == QLatin1String("."))
            continue;
        // Stored with the full stop because contains compares it as part of the word: "usw"
        // becomes "usw.".
        m_entries << (word.endsWith(QLatin1Char('.')) ? word : word + QLatin1Char('.'));
    }
    std::sort(m_entries.begin(), m_entries.end(), lessIgnoringCase);
}

QStringList Abbreviations::builtIn()
{
    QStringList entries;
    QFile file(QStringLiteral(":/text/abbreviations.txt"));
    // When the resource cannot be opened, only the added entries remain.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString entry = line.trimmed();
        if (!entry.isEmpty() && !entry.startsWith(QLatin1Char('#')))
            entries << entry;
    }
    return entries;
}

bool Abbreviations::contains(QStringView word) const
{
    // The search must use the same order as the sort in the constructor. It finds the first entry
    // not below word, which may be another word, so equality is checked afterwards.
    const auto found = std::lower_bound(
        m_entries.cbegin(), m_entries.cend(), word,
        [](const QString &entry, QStringView value) { return lessIgnoringCase(entry, value); });
    return found != m_entries.cend() && found->compare(word, Qt::CaseInsensitive) == 0;
}
