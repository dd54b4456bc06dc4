/*
 * Loads the operands into a DataFileSet, hands it to the subclass's process() and merges the
 * status of both steps. The hooks of Command are closed here, and subclasses take part through
 * addOptions() and optionsProblem() instead.
 */
#include "cli/datafilecommand.h"

#include "cli/datafileset.h"

#include <QCommandLineParser>

void DataFileCommand::addOptions(QCommandLineParser &) const {}

QString DataFileCommand::optionsProblem(const QCommandLineParser &) const
{
    return {};
}

void DataFileCommand::addArguments(QCommandLineParser &parser) const
{
    addOptions(parser);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Inquisit data files."),
                                 QStringLiteral("FILE..."));
}

QString DataFileCommand::usageProblem(const QCommandLineParser &parser) const
{
    if (operands(parser).isEmpty())
        return QStringLiteral("no data file given");
    return optionsProblem(parser);
}

ExitStatus DataFileCommand::run(const QCommandLineParser &parser)
{
    DataFileSet files;
    files.load(operands(parser), journalAccess(), settings().storyFilter());
    const ExitStatus loading = files.allLoaded() ? ExitStatus::Success : ExitStatus::InvalidInput;
    // process() runs even if no file was loaded. Warnings from it and a failed load together give
    // InvalidInput.
    return moreSevere(process(parser, files), loading);
}
