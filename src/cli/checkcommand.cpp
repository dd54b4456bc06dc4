/*
 * Turns each load outcome into one line on standard output: the loader's reason if it gave one,
 * otherwise the file's subject and story counts. A refused file changes only the text here. Its
 * InvalidInput status is merged in by DataFileCommand::run, so process itself returns just Success
 * or Warnings.
 */
#include "cli/checkcommand.h"

#include "cli/console.h"
#include "cli/datafileset.h"

namespace {

QString counted(qsizetype count, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace

CheckCommand::CheckCommand()
    : DataFileCommand(QStringLiteral("check"),
                      QStringLiteral("Checks data files as a drop does and prints their "
                                     "subjects and stories."))
{}

// As the drop warns of files it loads but cannot save into, so does the check.
ExitStatus CheckCommand::process(const QCommandLineParser &, DataFileSet &files)
{
    ExitStatus status = ExitStatus::Success;
    for (const DataFileSet::Outcome &outcome : files.outcomes()) {
        QString result = outcome.reason;
        if (result.isEmpty()) {
            // Stories are summed over the file's own subjects, so a file with 1 subject and 3
            // stories reads "1 subject, 3 stories".
            int stories = 0;
            for (const SubjectKey &key : outcome.subjectKeys)
                stories += files.subjects().value(key).storyCount();
            result = counted(outcome.subjectKeys.size(), QStringLiteral("subject"),
                             QStringLiteral("subjects")) +
                     QStringLiteral(", ") +
                     counted(stories, QStringLiteral("story"), QStringLiteral("stories"));
            if (!outcome.writable) {
                result += QStringLiteral(" (not writable: editing will not work)");
                status = ExitStatus::Warnings;
            }
        }
        Console::printLine(outcome.path + QStringLiteral(": ") + result);
    }
    return status;
}
