/*
 * Loads the named files into one Document and keeps an outcome for each path, refused ones
 * included. The document holds pointers to the status and journal members of this set, which
 * therefore have to outlive it. load() fills the outcomes, and the other methods answer from them
 * and from the document's subjects.
 */
#include "cli/datafileset.h"

#include "cli/console.h"
#include "cli/progressreport.h"
#include "core/data/datafile.h"
#include "core/history/filejournal.h"

#include <algorithm>

DataFileSet::DataFileSet()
    : m_journals(m_historyStatus)
{
    m_document.setLoadContext({&m_saveStatus, &m_journals});
}

void DataFileSet::load(const QStringList &paths, JournalAccess journals, const StoryFilter &stories)
{
    ProgressReport progress(QStringLiteral("Reading data file"), int(paths.size()));
    m_document.load(journals, stories, [&](FileSetLoader &loader) {
        for (const QString &path : paths) {
            progress.advance();
            Outcome outcome = loader.load(path);
            outcome.path = path;
            outcome.reason = singleLineReason(outcome.reason);
            // Refused files are not listed as not writable.
            outcome.writable = outcome.writable && outcome.isLoaded();
            m_outcomes.append(outcome);
        }
    });
}

// The first line becomes the lead and the rest a list: "Not compatible:\nsubject\ndate" turns into
// "Not compatible: subject; date".
QString DataFileSet::singleLineReason(const QString &reason)
{
    QStringList parts = reason.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    // value(0) gives an empty string when there is no reason at all, where first() would need an
    // entry.
    if (parts.size() <= 1)
        return parts.value(0);
    return parts.first() + QLatin1Char(' ') + parts.mid(1).join(QStringLiteral("; "));
}

bool DataFileSet::allLoaded() const
{
    return std::all_of(m_outcomes.cbegin(), m_outcomes.cend(),
                       [](const Outcome &outcome) { return outcome.isLoaded(); });
}

void DataFileSet::reportFailures() const
{
    for (const Outcome &outcome : m_outcomes) {
        if (!outcome.isLoaded())
            Console::printError(outcome.path + QStringLiteral(": ") + outcome.reason);
    }
}

QList<const SubjectFile *> DataFileSet::subjectList() const
{
    // The pointers lead into the document's own map, so they must not be used once their subject
    // is removed.
    QList<const SubjectFile *> list;
    list.reserve(subjects().size());
    for (const SubjectFile &subject : subjects())
        list.append(&subject);
    return list;
}

ChangeJournal *DataFileSet::journalOf(const Outcome &outcome) const
{
    if (outcome.subjectKeys.isEmpty())
        return nullptr;
    // Any subject of the file would lead to its journal, so the first is enough.
    const SubjectFile record = subjects().value(outcome.subjectKeys.first());
    return record.dataFile ? FileJournal::of(*record.dataFile) : nullptr;
}
