/*
 * Compares two scorers' codings of the same data files from the command line. The options are
 * checked for sense first, then both sides are loaded under one story filter and compared into a
 * single report, which feeds the printed summary, the optional tab-separated file and the optional
 * consensus copy. A missing path, a stopped comparison or an empty comparison ends the run before
 * any file is written. Later problems only turn the exit status to InvalidInput, so the remaining
 * outputs are still attempted.
 */
#include "cli/agreementcommand.h"

#include "cli/console.h"
#include "cli/datafileset.h"
#include "core/agreement/agreementreport.h"
#include "core/agreement/agreementreportwriter.h"
#include "core/agreement/consensuscopy.h"
#include "core/agreement/scoreragreement.h"
#include "core/agreement/scoringset.h"
#include "core/agreement/trainingcriterion.h"
#include "core/coding/matchrun.h"
#include "core/export/exporttarget.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QHash>

namespace {

// The option objects are shared by registration, the usage check and the run, so an option's name
// is spelled in one place only.
const QCommandLineOption scorerAOption(
    QStringLiteral("a"),
    QStringLiteral("A data file or a folder of data files scored by scorer A; may be repeated."),
    QStringLiteral("A_FILES_OR_FOLDER"));
const QCommandLineOption
    scorerBOption(QStringLiteral("b"),
                  QStringLiteral("The same data files as scored by scorer B; may be repeated."),
                  QStringLiteral("B_FILES_OR_FOLDER"));
const QCommandLineOption reportOption(
    {QStringLiteral("o"), QStringLiteral("output")},
    QStringLiteral("Writes the full report, the disagreements included, as tab-separated text "
                   "into REPORT."),
    QStringLiteral("REPORT"));
// Without a value name this is a plain flag, asked for with isSet; the criterion itself comes from
// the settings.
const QCommandLineOption expertOption(
    QStringLiteral("expert"),
    QStringLiteral("Scorer B is the expert: judges each code and group against the training "
                   "criterion of the settings (agreement/criterion, 0.85 unless set)."));

const QCommandLineOption consensusOption(
    QStringLiteral("consensus-out"),
    QStringLiteral("Writes a consensus copy of the compared data files into the folder DIR, "
                   "which must not be a folder of scorer A's or B's files; where the scorers "
                   "coded a story differently it holds the response of the side --take names."),
    QStringLiteral("DIR"));
// No default value is registered here: without the option its value is empty, which run treats as
// side A.
const QCommandLineOption takeOption(
    QStringLiteral("take"),
    QStringLiteral("The side the consensus copy starts from and takes wherever the scorers "
                   "differ: a (the default) or b."),
    QStringLiteral("a|b"));

// The paths that name files rather than folders, under their absolute paths.
QHash<QString, QString> namedFiles(const QStringList &paths)
{
    // Maps the absolute path to the path as typed, so that messages can repeat the user's own
    // spelling. Run in /data, "x.dat" is stored as "/data/x.dat" -> "x.dat". If two spellings lead
    // to the same absolute path, the later one wins.
    QHash<QString, QString> files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.isDir())
            files.insert(info.absoluteFilePath(), path);
    }
    return files;
}

} // namespace

AgreementCommand::AgreementCommand()
    : Command(QStringLiteral("agreement"),
              QStringLiteral("Compares two scorers' codings of the same data files."))
{}

void AgreementCommand::addArguments(QCommandLineParser &parser) const
{
    parser.addOption(scorerAOption);
    parser.addOption(scorerBOption);
    parser.addOption(reportOption);
    parser.addOption(expertOption);
    parser.addOption(consensusOption);
    parser.addOption(takeOption);
}

// Returns the first problem found, or an empty string when the options fit together. Nothing here
// touches the disk; whether the paths exist is left to run.
QString AgreementCommand::usageProblem(const QCommandLineParser &parser) const
{
    if (parser.values(scorerAOption).isEmpty() || parser.values(scorerBOption).isEmpty())
        return QStringLiteral("both scorers' files are needed (--a and --b)");
    const QStringList extra = operands(parser);
    if (!extra.isEmpty())
        return QStringLiteral("unexpected argument '%1'").arg(extra.first());
    if (parser.isSet(takeOption)) {
        if (!parser.isSet(consensusOption))
            return QStringLiteral("--take needs --consensus-out");
        // If the option is repeated, the parser hands back the last value, and only that one is
        // checked. The comparison is case-sensitive, so "B" is refused.
        const QString side = parser.value(takeOption);
        if (side != QLatin1String("a") && side != QLatin1String("b"))
            return QStringLiteral("--take is a or b, not '%1'").arg(side);
    }
    return {};
}

// A folder stands for the files in it, and files in it that are no data files
// are only listed in the report; a file named on its own has to load.
ExitStatus AgreementCommand::run(const QCommandLineParser &parser)
{
    const QStringList pathsA = parser.values(scorerAOption);
    const QStringList pathsB = parser.values(scorerBOption);
    bool missing = false;
    // Goes through all paths of both sides before giving up, so that one run reports every missing
    // one.
    for (const QString &path : pathsA + pathsB) {
        if (!QFileInfo::exists(path)) {
            Console::printError(path + QStringLiteral(": No such file or folder."));
            missing = true;
        }
    }
    if (missing)
        return ExitStatus::InvalidInput;

    // Both sides must use the same story filter; otherwise a row could count as a story for one
    // scorer and not for the other.
    const ScoringSet scoringA = ScoringSet::load(pathsA, settings().storyFilter());
    const ScoringSet scoringB = ScoringSet::load(pathsB, settings().storyFilter());
    MatchRun run;
    AgreementReport report = ScorerAgreement::compare(scoringA, scoringB, run, settings());
    // Has to come before any use of the report, whose figures would be incomplete after a stopped
    // run.
    if (run.isStopped()) {
        printError(run.message() + QStringLiteral(" No report was written."));
        return ExitStatus::InvalidInput;
    }
    // Set before the summary and the file are produced, as both are made from this report.
    if (parser.isSet(expertOption))
        report.training = TrainingCriterion::ofStored(settings().agreementCriterion());
    Console::write(AgreementReportWriter::summaryText(report).toUtf8());

    // From here on a problem with one file or output lowers the status without ending the run,
    // unless nothing was compared at all.
    ExitStatus status = ExitStatus::Success;
    const QHash<QString, QString> named = namedFiles(pathsA + pathsB);
    for (const AgreementReport::SkippedFile &file : report.skippedFiles) {
        const auto given = named.constFind(file.filePath);
        // Only files given by name are an error. With a folder "scores" holding notes.txt the skip
        // stays silent here, while naming scores/notes.txt itself prints the reason and fails the
        // run.
        if (given != named.cend()) {
            Console::printError(*given + QStringLiteral(": ") +
                                DataFileSet::singleLineReason(file.reason));
            status = ExitStatus::InvalidInput;
        }
    }
    bool sideEmpty = false;
    // Both sides are looked at without stopping at the first, so two empty sides give two
    // messages. Comparing the addresses tells which letter to print.
    for (const ScoringSet *scoring : {&scoringA, &scoringB}) {
        if (scoring->fileNames().isEmpty()) {
            printError(QStringLiteral("no data file of scorer %1 could be loaded")
                           .arg(scoring == &scoringA ? QLatin1Char('A') : QLatin1Char('B')));
            sideEmpty = true;
        }
    }
    // Figures of nothing would read as perfect agreement; an empty side has
    // said why already.
    const QString nothingCompared = ScorerAgreement::whyNothingWasCompared(report);
    if (!nothingCompared.isEmpty()) {
        if (!sideEmpty)
            printError(nothingCompared);
        // Leaves before the outputs, so neither a report nor a consensus copy is made from an
        // empty comparison.
        return ExitStatus::InvalidInput;
    }

    if (parser.isSet(reportOption)) {
        const QString reportPath = parser.value(reportOption);
        // The target is checked against the input paths of both scorers before the writer is
        // called; a refusal skips the report but not the consensus copy below.
        const QString refusal = ExportTarget(pathsA + pathsB).refusal(reportPath);
        QString error;
        if (!refusal.isEmpty()) {
            printError(refusal);
            status = ExitStatus::InvalidInput;
        } else if (!AgreementReportWriter::writeTabSeparated(report, reportPath, error)) {
            printError(
                QStringLiteral("cannot write the report into %1: %2").arg(reportPath, error));
            status = ExitStatus::InvalidInput;
        }
    }
    if (parser.isSet(consensusOption)) {
        const QString folder = parser.value(consensusOption);
        // Only "b" selects side B. An absent --take gives an empty value and so side A;
        // usageProblem turns down any other word.
        const bool fromB = parser.value(takeOption) == QLatin1String("b");
        const ConsensusCopy consensus(report,
                                      fromB ? ConsensusCopy::Choice::B : ConsensusCopy::Choice::A);
        QString error;
        if (!consensus.write(folder, error)) {
            printError(QStringLiteral("cannot write the consensus copy: %1")
                           .arg(DataFileSet::singleLineReason(error)));
            status = ExitStatus::InvalidInput;
        }
    }
    return status;
}
