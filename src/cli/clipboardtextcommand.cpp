/*
 * Reports the files that did not load on standard error and writes the text of the loaded subjects
 * to standard output.
 */
#include "cli/clipboardtextcommand.h"

#include "cli/console.h"
#include "cli/datafileset.h"
#include "core/export/clipboardtext.h"

ClipboardTextCommand::ClipboardTextCommand()
    : DataFileCommand(QStringLiteral("clipboard-text"),
                      QStringLiteral("Prints the stories as the window copies them to the "
                                     "clipboard."))
{}

ExitStatus ClipboardTextCommand::process(const QCommandLineParser &, DataFileSet &files)
{
    files.reportFailures();
    Console::write(ClipboardText::forSubjects(files.subjectList()).toUtf8());
    // Success despite reported failures: DataFileCommand::run raises the status for them.
    return ExitStatus::Success;
}
