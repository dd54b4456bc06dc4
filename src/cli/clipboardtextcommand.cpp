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
    // Written as it is made, a few blocks at a time, so that the text is
    // never held whole beside the files it comes from.
    constexpr qsizetype chunkSize = 1 << 16;
    QByteArray chunk;
    for (const SubjectFile *subject : files.subjectList()) {
        ClipboardText::appendSubjectUtf8(chunk, *subject);
        if (chunk.size() >= chunkSize) {
            Console::write(chunk);
            chunk.truncate(0);
        }
    }
    Console::write(chunk);
    return ExitStatus::Success;
}
