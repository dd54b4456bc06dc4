/*
 * Checks the level, format and output options and hands the loaded subjects to ScoresExport, which
 * writes the table. optionsProblem() and process() resolve level and format through the same
 * lookups, so what passed the check has a value when the export needs it. An export error ends the
 * run as InvalidInput, while warnings are printed and give an exit status of their own.
 */
#include "cli/scorescommand.h"

#include "cli/datafileset.h"
#include "core/export/exporttarget.h"
#include "core/scores/scoresexport.h"

#include <QCommandLineParser>

namespace {

const QCommandLineOption levelOption(QStringLiteral("level"),
                                     QStringLiteral("A row per story, subject or sentence."),
                                     QStringLiteral("story|subject|sentence"));
const QCommandLineOption
    formatOption(QStringLiteral("format"),
                 QStringLiteral("The file format (default: the one the output's suffix names)."),
                 QStringLiteral("csv|tsv|xlsx|sav"));
// One option under two names: -o and --output set the same value.
const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
                                      QStringLiteral("Writes the scores into OUT, replacing it."),
                                      QStringLiteral("OUT"));
const QCommandLineOption byteOrderMarkOption(
    QStringLiteral("bom"),
    QStringLiteral("Starts CSV or TSV text with a byte-order mark, for spreadsheets that guess "
                   "the encoding otherwise."));

std::optional<ScoreFileFormat> chosenFormat(const QCommandLineParser &parser)
{
    // A given --format wins over the suffix: scores.csv with --format tsv becomes TSV. An unknown
    // name gives no format and does not fall back to the suffix.
    if (parser.isSet(formatOption))
        return ScoreFileFormats::fromName(parser.value(formatOption));
    return ScoreFileFormats::fromFileName(parser.value(outputOption));
}

} // namespace

ScoresCommand::ScoresCommand()
    : DataFileCommand(QStringLiteral("scores"),
                      QStringLiteral("Writes the scores of the subjects for analysis, as the "
                                     "window's scores export does."))
{}

void ScoresCommand::addOptions(QCommandLineParser &parser) const
{
    parser.addOption(levelOption);
    parser.addOption(formatOption);
    parser.addOption(outputOption);
    parser.addOption(byteOrderMarkOption);
}

QString ScoresCommand::optionsProblem(const QCommandLineParser &parser) const
{
    // The order matters for the messages: a missing option is named as missing before its value is
    // judged.
    if (!parser.isSet(levelOption))
        return QStringLiteral("no --level given");
    if (!ScoreLevels::fromName(parser.value(levelOption))) {
        return QStringLiteral("unknown level '%1' (one of %2)")
            .arg(parser.value(levelOption), ScoreLevels::names().join(QStringLiteral(", ")));
    }
    if (!parser.isSet(outputOption))
        return QStringLiteral("no output file given (-o OUT)");
    // An unknown --format is told apart here, so that the next check is left with the case of a
    // suffix that names no format, and its message can ask for --format.
    if (parser.isSet(formatOption) && !chosenFormat(parser)) {
        return QStringLiteral("unknown format '%1' (one of %2)")
            .arg(parser.value(formatOption), ScoreFileFormats::names().join(QStringLiteral(", ")));
    }
    if (!chosenFormat(parser)) {
        return QStringLiteral("the output's suffix names no format: give --format (one of %1)")
            .arg(ScoreFileFormats::names().join(QStringLiteral(", ")));
    }
    return {};
}

ExitStatus ScoresCommand::process(const QCommandLineParser &parser, DataFileSet &files)
{
    files.reportFailures();
    // The paths of all outcomes are collected, including files that failed to load, so that the
    // export target knows every data file named for this run.
    QStringList named;
    for (const DataFileSet::Outcome &outcome : files.outcomes())
        named << outcome.path;
    // The level and the format are dereferenced without a test. This relies on optionsProblem()
    // having returned an empty text for the same parser; a new level or format source must be
    // checked there too.
    const ScoresExport::Outcome outcome = ScoresExport::write(
        parser.value(outputOption), *ScoreLevels::fromName(parser.value(levelOption)),
        *chosenFormat(parser), parser.isSet(byteOrderMarkOption), files.subjectList(),
        ExportTarget(named), settings());
    if (!outcome.error.isEmpty()) {
        printError(outcome.error);
        return ExitStatus::InvalidInput;
    }
    // Warnings do not undo the export; they are printed one by one and turn Success into Warnings.
    for (const QString &warning : outcome.warnings)
        printError(QStringLiteral("warning: ") + warning);
    return outcome.warnings.isEmpty() ? ExitStatus::Success : ExitStatus::Warnings;
}
