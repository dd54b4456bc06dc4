/*
 * Builds the table through CountTable under one MatchRun, which can stop the work midway, and then
 * puts it out by one of two routes. For standard output it is gathered in memory first; for a
 * file, the target has to pass ExportTarget before CountTable writes it. Both routes meet again at
 * the warning about stories left out, which is given only once the table is out.
 */
#include "cli/counttablecommand.h"

#include "cli/console.h"
#include "cli/datafileset.h"
#include "core/coding/matchrun.h"
#include "core/export/counttable.h"
#include "core/export/exporttarget.h"

#include <QCommandLineParser>

namespace {

const QCommandLineOption outputOption(
    {QStringLiteral("o"), QStringLiteral("output")},
    QStringLiteral("Writes the table into OUT, replacing it, instead of to standard output."),
    QStringLiteral("OUT"));

} // namespace

CountTableCommand::CountTableCommand()
    : DataFileCommand(QStringLiteral("count-table"),
                      QStringLiteral("Writes the count table of the subjects, as the window "
                                     "exports it."))
{}

void CountTableCommand::addOptions(QCommandLineParser &parser) const
{
    parser.addOption(outputOption);
}

ExitStatus CountTableCommand::process(const QCommandLineParser &parser, DataFileSet &files)
{
    files.reportFailures();
    const QList<const SubjectFile *> subjects = files.subjectList();
    // As in the window, no subjects make no table.
    if (subjects.isEmpty())
        return ExitStatus::Success;
    MatchRun run;
    const QString stopped = QStringLiteral(" No table was written.");
    if (!parser.isSet(outputOption)) {
        // Printed once whole, so that a run stopped at a slow pattern prints
        // nothing; the lines go into it as UTF-8 as they are made.
        QByteArray table;
        const bool whole =
            CountTable::forEachLine(subjects, run, settings(), [&](const QString &line) {
                // The line feed goes in front of a line once the table holds text, so none follows
                // the last: the lines a and b become "a\nb".
                if (!table.isEmpty())
                    table += '\n';
                table += line.toUtf8();
            });
        if (!whole) {
            printError(run.message() + stopped);
            return ExitStatus::InvalidInput;
        }
        Console::write(table);
    } else {
        const QString output = parser.value(outputOption);
        // Holds the paths of refused files too, not just of the loaded ones. The target is checked
        // against them before anything is written, as writing replaces what is there.
        QStringList named;
        for (const DataFileSet::Outcome &outcome : files.outcomes())
            named << outcome.path;
        const QString refusal = ExportTarget(named).refusal(output);
        if (!refusal.isEmpty()) {
            printError(refusal);
            return ExitStatus::InvalidInput;
        }
        if (!CountTable::writeCountTable(output, subjects, run, settings())) {
            // A false result has two causes, and run tells them apart: a stop while matching, or a
            // failed write.
            printError(run.isStopped()
                           ? run.message() + stopped
                           : QStringLiteral("cannot write the table into %1").arg(output));
            return ExitStatus::InvalidInput;
        }
    }
    const QString warning = CountTable::leftOutWarning(CountTable::leftOutStoryCount(subjects));
    if (warning.isEmpty())
        return ExitStatus::Success;
    printError(QStringLiteral("warning: ") + warning);
    // The table stays valid output here; only the status and the message tell of the gap.
    return ExitStatus::Warnings;
}
