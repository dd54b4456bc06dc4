/*
 * Writes the responses subject by subject into one existing folder and gathers the paths that
 * failed, so a failure with one subject does not keep the next from its turn. The --to option is
 * checked before any file is loaded, but whether it names a folder only afterwards, in process().
 */
#include "cli/exportresponsescommand.h"

#include "cli/console.h"
#include "cli/datafileset.h"
#include "cli/progressreport.h"
#include "core/export/responsefiles.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

const QCommandLineOption
    folderOption(QStringLiteral("to"),
                 QStringLiteral("The folder to write into; files of the same names are replaced."),
                 QStringLiteral("DIR"));

} // namespace

ExportResponsesCommand::ExportResponsesCommand()
    : DataFileCommand(QStringLiteral("export-responses"),
                      QStringLiteral("Writes each story's response into a file named by the "
                                     "settings' pattern."))
{}

void ExportResponsesCommand::addOptions(QCommandLineParser &parser) const
{
    parser.addOption(folderOption);
}

QString ExportResponsesCommand::optionsProblem(const QCommandLineParser &parser) const
{
    // Covers both an absent --to and one given with an empty value.
    if (parser.value(folderOption).isEmpty())
        return QStringLiteral("no target folder given (--to DIR)");
    return {};
}

ExitStatus ExportResponsesCommand::process(const QCommandLineParser &parser, DataFileSet &files)
{
    files.reportFailures();
    const QString folder = parser.value(folderOption);
    // A folder that does not exist is refused as well; none is created.
    if (!QFileInfo(folder).isDir()) {
        printError(QStringLiteral("%1 is not a folder").arg(folder));
        return ExitStatus::InvalidInput;
    }

    const QList<const SubjectFile *> subjects = files.subjectList();
    // Every path named on the command line goes in, loaded or not, so the export knows the refused
    // data files too.
    QStringList named;
    for (const DataFileSet::Outcome &outcome : files.outcomes())
        named << outcome.path;
    const ExportTarget dataFiles(named);
    QStringList failures;
    {
        // The inner block ends the progress report before the failures are printed.
        ProgressReport progress(QStringLiteral("Writing the responses of subject"),
                                int(subjects.size()));
        for (const SubjectFile *subject : subjects) {
            progress.advance();
            failures += ResponseFiles::exportResponseFiles(*subject, QDir(folder),
                                                           settings().exportCode(), dataFiles);
        }
    }
    for (const QString &path : std::as_const(failures))
        Console::printError(QStringLiteral("Cannot write file: ") + path);
    // One failed path is enough for InvalidInput, though the responses written by then stay in the
    // folder.
    return failures.isEmpty() ? ExitStatus::Success : ExitStatus::InvalidInput;
}
