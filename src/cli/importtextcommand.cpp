/*
 * Reads an edited clipboard text from a file, decodes it and applies it to the loaded data files
 * through their shared document. A local SaveFailures listens to the save status during that step,
 * because ClipboardImport::apply() returns warnings but no save errors. The exit status then puts
 * failed saves above warnings, and warnings above success.
 */
#include "cli/importtextcommand.h"

#include "cli/console.h"
#include "cli/datafileset.h"
#include "core/data/fileencoding.h"
#include "core/data/savestatus.h"
#include "core/export/clipboardimport.h"

#include <QCommandLineParser>
#include <QFile>
#include <QSet>

namespace {

const QCommandLineOption
    textOption(QStringLiteral("from"),
               QStringLiteral("The text to apply, in the form clipboard-text prints."),
               QStringLiteral("TEXTFILE"));

// Counts the data files whose saving failed while it lives.
class SaveFailures
{
public:
    // The lambda holds this, so the object must stay where it was built: copying is deleted, and
    // the destructor cuts the connection before m_files is gone.
    explicit SaveFailures(SaveStatus &status)
        : m_connection(QObject::connect(
              &status, &SaveStatus::saveFailed,
              [this](const QString &filePath, const QString &) { m_files.insert(filePath); }))
    {}
    ~SaveFailures() { QObject::disconnect(m_connection); }

    SaveFailures(const SaveFailures &) = delete;
    SaveFailures &operator=(const SaveFailures &) = delete;

    qsizetype fileCount() const { return m_files.size(); }

private:
    // A set of paths, so a file whose saving fails twice still counts as one.
    QSet<QString> m_files;
    QMetaObject::Connection m_connection;
};

} // namespace

ImportTextCommand::ImportTextCommand()
    : DataFileCommand(QStringLiteral("import-text"),
                      QStringLiteral("Writes the notes and responses of an edited clipboard text "
                                     "back into the data files."))
{}

void ImportTextCommand::addOptions(QCommandLineParser &parser) const
{
    parser.addOption(textOption);
}

QString ImportTextCommand::optionsProblem(const QCommandLineParser &parser) const
{
    // An absent --from and one with an empty value both give an empty string here.
    if (parser.value(textOption).isEmpty())
        return QStringLiteral("no text file given (--from TEXTFILE)");
    return {};
}

ExitStatus ImportTextCommand::process(const QCommandLineParser &parser, DataFileSet &files)
{
    files.reportFailures();
    const QString textPath = parser.value(textOption);
    QFile textFile(textPath);
    QByteArray bytes;
    if (textFile.open(QIODevice::ReadOnly))
        bytes = textFile.readAll();
    // A failed open leaves the file closed, while a read that breaks off leaves it open with an
    // error. Both must stop the run, or half a text would be applied.
    if (!textFile.isOpen() || textFile.error() != QFileDevice::NoError) {
        printError(QStringLiteral("cannot read %1: %2").arg(textPath, textFile.errorString()));
        return ExitStatus::InvalidInput;
    }
    // An editor may have saved the text with a byte-order mark, as UTF-16 or
    // in a code page; it is read as a data file is read.
    const FileEncoding encoding = FileEncoding::detect(bytes);
    // The byte-order mark is cut off before decoding so that it does not end up as a character of
    // the text.
    const QString text =
        encoding.decode(QByteArrayView(bytes).sliced(encoding.byteOrderMark().size()));

    // Must exist before apply() runs: failures signalled earlier are not counted.
    const SaveFailures saveFailures(files.saveStatus());
    const QStringList warnings = ClipboardImport::apply(text, files.document(), ChangeOrigin::Cli);
    for (const QString &warning : warnings)
        Console::printLine(warning);
    // The warnings are already printed by now, so a failed save changes the exit status without
    // hiding them.
    if (saveFailures.fileCount() > 0) {
        const qsizetype count = saveFailures.fileCount();
        printError(count == 1 ? QStringLiteral("a data file could not be saved")
                              : QStringLiteral("%1 data files could not be saved").arg(count));
        return ExitStatus::InvalidInput;
    }
    return warnings.isEmpty() ? ExitStatus::Success : ExitStatus::Warnings;
}
