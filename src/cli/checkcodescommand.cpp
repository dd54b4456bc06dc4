#include "cli/checkcodescommand.h"

#include "cli/console.h"
#include "cli/datafileset.h"
#include "core/coding/codechecker.h"
#include "core/coding/codescheme.h"
#include "core/coding/sentencerule.h"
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
ExitStatus CheckCodesCommand::process(const QCommandLineParser &, DataFileSet &files)
{
    files.reportFailures();
    const CodeScheme scheme = CodeScheme::fromSettings();
    if (!scheme.isUsable()) {
        printError(scheme.problem());
        return ExitStatus::InvalidInput;
    }
    const CodeChecker checker(scheme, SentenceRules::fromSettings());

    Console::printLine(
        QStringLiteral("file\tsubject\ttrialcode\toccurrence\tsentence\tkind\tcode"));
    bool found = false;
    for (const DataFileSet::Outcome &outcome : files.outcomes()) {
        QList<SubjectKey> keys = outcome.subjectKeys;
        std::sort(keys.begin(), keys.end());
        for (const SubjectKey &key : std::as_const(keys)) {
            const SubjectFile &subject = files.subjects()[key];
            QHash<QString, int> runs;
            for (int story = 0; story < subject.storyCount(); ++story) {
                const QString trialcode = subject.value(story, FieldNames::trialcode);
                const int occurrence = ++runs[trialcode];
                const QString text = subject.value(story, FieldNames::response);
                for (const CodeFinding &finding : checker.check(text)) {
                    found = true;
                    Console::printLine(
                        QStringList{outcome.path, subject.subjectId, trialcode,
                                    QString::number(occurrence), QString::number(finding.sentence),
                                    CodeChecker::kindName(finding.kind), finding.code}
                            .join(QLatin1Char('\t')));
                }
            }
        }
    }
    return found ? ExitStatus::Warnings : ExitStatus::Success;
}
