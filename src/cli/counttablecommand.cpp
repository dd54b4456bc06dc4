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
    const QStringList lines = CountTable::countTableLines(subjects, run, settings());
    if (run.isStopped()) {
        printError(run.message() + QStringLiteral(" No table was written."));
        return ExitStatus::InvalidInput;
    }
    if (!parser.isSet(outputOption)) {
        Console::write(lines.join(QLatin1Char('\n')).toUtf8());
    } else {
        const QString output = parser.value(outputOption);
        QStringList named;
        for (const DataFileSet::Outcome &outcome : files.outcomes())
            named << outcome.path;
        const QString refusal = ExportTarget(named).refusal(output);
        if (!refusal.isEmpty()) {
            printError(refusal);
            return ExitStatus::InvalidInput;
        }
        if (!CountTable::writeCountTable(output, lines)) {
            printError(QStringLiteral("cannot write the table into %1").arg(output));
            return ExitStatus::InvalidInput;
        }
    }
    const QString warning = CountTable::leftOutWarning(CountTable::leftOutStoryCount(subjects));
    if (warning.isEmpty())
        return ExitStatus::Success;
    printError(QStringLiteral("warning: ") + warning);
    return ExitStatus::Warnings;
}
