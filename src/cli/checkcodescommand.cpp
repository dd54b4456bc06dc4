/*
 * Runs one CodeChecker, built from the scheme and conventions of the settings, over the stories'
 * responses and turns its findings into tab-separated lines. A single MatchRun goes along through
 * the loops: it can end the run at a subject's story filter or at a story's deadline, and then
 * holds the message to print. An unusable code scheme ends the run before any story is looked at.
 */
#include "cli/checkcodescommand.h"

#include "cli/console.h"
#include "cli/datafileset.h"
#include "core/coding/codechecker.h"
#include "core/coding/codescheme.h"
#include "core/coding/matchrun.h"
#include "core/coding/scoringconventions.h"
#include "core/settings/fieldnames.h"

#include <QHash>

#include <algorithm>

CheckCodesCommand::CheckCodesCommand()
    : DataFileCommand(QStringLiteral("check-codes"),
                      QStringLiteral("Lists unknown codes and codes against the scoring rule, "
                                     "story by story."))
{}

// The stories in file order, each file's subjects in the subject list's
// order; occurrence counts the runs of a trialcode within a subject from 1.
// The findings are printed once all stories are checked, so a run stopped at
// a story's time limit lists none.
ExitStatus CheckCodesCommand::process(const QCommandLineParser &, DataFileSet &files)
{
    files.reportFailures();
    const CodeScheme &scheme = settings().codeScheme();
    if (!scheme.isUsable()) {
        printError(scheme.problem());
        return ExitStatus::InvalidInput;
    }
    const ScoringConventions &conventions = settings().scoringConventions();
    const CodeChecker checker(scheme, conventions.sentenceRule,
                              Abbreviations(conventions.addedAbbreviations));

    // The header is the first entry, which the status at the end counts on.
    QStringList lines = {
        QStringLiteral("file\tsubject\ttrialcode\toccurrence\tsentence\tkind\tcode")};
    MatchRun run;
    for (const DataFileSet::Outcome &outcome : files.outcomes()) {
        // A copy, so that sorting leaves the outcome's own order as it was loaded.
        QList<SubjectKey> keys = outcome.subjectKeys;
        std::sort(keys.begin(), keys.end());
        for (const SubjectKey &key : std::as_const(keys)) {
            const SubjectFile &subject = files.subjects()[key];
            if (run.stopsAtStoryFilter(subject)) {
                printError(run.message() + QStringLiteral(" No code was listed."));
                return ExitStatus::InvalidInput;
            }
            // Made anew for each subject, so counts do not run on from one to the next. A
            // trialcode not seen yet starts from 0 and is raised before use: the trialcodes a, b,
            // a get the occurrences 1, 1, 2.
            QHash<QString, int> runs;
            for (int story = 0; story < subject.storyCount(); ++story) {
                const QString trialcode = subject.value(story, FieldNames::trialcode);
                const int occurrence = ++runs[trialcode];
                const QString text = subject.value(story, FieldNames::response);
                const MatchDeadline deadline = run.storyDeadline();
                const QList<CodeFinding> findings = checker.check(text, deadline);
                // Asked before the findings are used, since a list cut short by the deadline would
                // pass for a full one.
                if (run.stopsAt(deadline, subject, story)) {
                    printError(run.message() + QStringLiteral(" No code was listed."));
                    return ExitStatus::InvalidInput;
                }
                for (const CodeFinding &finding : findings) {
                    lines << QStringList{outcome.path,
                                         subject.subjectId,
                                         trialcode,
                                         QString::number(occurrence),
                                         QString::number(finding.sentence),
                                         CodeChecker::kindName(finding.kind),
                                         finding.code}
                                 .join(QLatin1Char('\t'));
                }
            }
        }
    }
    for (const QString &line : std::as_const(lines))
        Console::printLine(line);
    // With the header always present, a size of 1 means no finding and a size of 2 means one.
    return lines.size() > 1 ? ExitStatus::Warnings : ExitStatus::Success;
}
