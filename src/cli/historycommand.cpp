/*
 * Prints a header line and then one escaped, tab-separated line per journal entry, going through
 * the data files in the order the set holds them. A file without a journal adds nothing. A journal
 * that cannot be read is reported and skipped, the files after it are still printed, and the run
 * then ends with InvalidInput.
 */
#include "cli/historycommand.h"

#include "cli/console.h"
#include "cli/datafileset.h"
#include "cli/historycells.h"
#include "core/data/datafile.h"
#include "core/history/changejournal.h"

HistoryCommand::HistoryCommand()
    : DataFileCommand(QStringLiteral("history"),
                      QStringLiteral("Prints the change journal of data files: every change of "
                                     "every story, oldest first."))
{}

ExitStatus HistoryCommand::process(const QCommandLineParser &, DataFileSet &files)
{
    files.reportFailures();
    Console::printLine(QStringLiteral("time\tfile\tsubject\ttrialcode\toccurrence\tfield\torigin\t"
                                      "before\tafter"));
    bool allRead = true;
    for (const DataFileSet::Outcome &outcome : files.outcomes()) {
        ChangeJournal *journal = files.journalOf(outcome);
        // No journal means no lines for this file; allRead stays as it is.
        if (!journal)
            continue;
        // Fetched before readFailure() is asked, so that a failure met while reading the entries
        // is caught by the check that follows.
        const QList<HistoryEntry> entries = journal->entries();
        // Part of a history would pass for all of it.
        if (!journal->readFailure().isEmpty()) {
            printError(QStringLiteral("%1: the history cannot be read: %2")
                           .arg(outcome.path, journal->readFailure()));
            allRead = false;
            continue;
        }
        for (const HistoryEntry &entry : entries) {
            Console::printLine(HistoryCells::line(
                {entry.time, outcome.path, entry.story.subject, entry.story.trialcode,
                 QString::number(entry.story.occurrence), entry.field,
                 ChangeOrigins::name(entry.origin), entry.before, entry.after}));
        }
    }
    return allRead ? ExitStatus::Success : ExitStatus::InvalidInput;
}
