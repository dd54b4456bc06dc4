/*
 * Runs the clipboard, response file, count table and scores commands over the subject list and
 * reports each outcome in a message box. The commands that export subjects first turn the rows of
 * the view into a list of records, which a core class then formats or writes. The file exports
 * also pass along or check the paths of the loaded data files, so that these can be refused as
 * targets. Cancelling a file dialog ends its command without a message.
 */
#include "gui/mainwindow/exportcommands.h"

#include "core/coding/matchrun.h"
#include "core/export/clipboardimport.h"
#include "core/export/clipboardtext.h"
#include "core/export/counttable.h"
#include "core/export/responsefiles.h"
#include "core/scores/scoresexport.h"
#include "gui/scores/scoresexportdialog.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

void showMessage(const QString &text)
{
    QMessageBox box;
    // Pasted text and file names are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.exec();
}

} // namespace

ExportCommands::ExportCommands(QWidget *dialogParent, DataView *view)
    : m_dialogParent(dialogParent)
    , m_view(view)
{}

// Both ways end in model indexes, so the lookup below is the same for all rows and for the
// selected ones. The pointers lead into the model's own records and are meant for use within one
// command, not for keeping.
QList<const SubjectFile *> ExportCommands::exportSubjects(bool all) const
{
    QModelIndexList indexes;
    if (all) {
        const DataModel *model = m_view->dataModel();
        for (int row = 0; row < model->rowCount(); ++row)
            indexes << model->index(row, 0);
    } else {
        indexes = m_view->selectionModel()->selectedIndexes();
    }

    QList<const SubjectFile *> subjects;
    for (const QModelIndex &index : std::as_const(indexes)) {
        // An index without a record is skipped, so callers get no null pointers and may find the
        // list empty.
        if (const SubjectFile *subject = DataModel::subjectFile(index))
            subjects << subject;
    }
    return subjects;
}

QString ExportCommands::clipboardText(bool all) const
{
    return ClipboardText::forSubjects(exportSubjects(all));
}

void ExportCommands::copyToClipboard(bool all)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    clipboard->setText(clipboardText(all), QClipboard::Clipboard);
    showMessage(all ? tr("All data was copied to the clipboard.\nGo paste it somewhere!")
                    : tr("The selected data was copied to the clipboard.\nGo paste it somewhere!"));
}

void ExportCommands::pasteFromClipboard()
{
    pasteClipboardText(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

// Takes the text as an argument, so that a paste can also run without the system clipboard. The
// import changes the view's document directly, and the message is shown whether or not there are
// warnings.
void ExportCommands::pasteClipboardText(const QString &text)
{
    const QStringList warnings = ClipboardImport::apply(text, m_view->dataModel()->document());
    showMessage(ClipboardImport::resultMessage(warnings));
}

void ExportCommands::exportResponseFiles(bool all)
{
    const QString directory = QFileDialog::getExistingDirectory(
        m_dialogParent, tr("Choose Directory"), QString(), QFileDialog::ShowDirsOnly);
    if (directory.isEmpty())
        return;
    // The selection is read only now: the dialog may have run for a while.
    const QList<const SubjectFile *> subjects = exportSubjects(all);
    // One failure does not end the export: each path that could not be written gets its own
    // message box, and the next subject follows once the boxes are closed.
    for (const SubjectFile *subject : subjects) {
        const QStringList failures = ResponseFiles::exportResponseFiles(
            *subject, QDir(directory), m_settings.exportCode(), loadedDataFiles());
        for (const QString &path : failures)
            showMessage(tr("Cannot write file: ") + path);
    }
}

ExportTarget ExportCommands::loadedDataFiles() const
{
    QStringList paths;
    for (const SubjectFile &subject : std::as_const(m_view->dataModel()->subjects())) {
        if (!paths.contains(subject.filePath))
            paths << subject.filePath;
    }
    return ExportTarget(paths);
}

void ExportCommands::exportCountTable(bool all)
{
    const QList<const SubjectFile *> subjects = exportSubjects(all);
    if (subjects.isEmpty())
        return;
    MatchRun run;
    // The lines are made in full before a file is asked for, so a stopped run ends the command
    // with nothing written.
    const QStringList lines = CountTable::countTableLines(subjects, run, m_settings);
    if (run.isStopped()) {
        showMessage(run.message() + tr(" No table was written."));
        return;
    }
    // The table is no data file: the filter offers none to write over.
    const QString filePath = QFileDialog::getSaveFileName(
        m_dialogParent, tr("Choose output file"),
        QFileInfo(subjects.first()->filePath).absolutePath(), tr("Text files (*.txt *.tsv)"));
    if (filePath.isEmpty())
        return;
    // The name filter of the dialog does not keep a user from typing another name, so the chosen
    // path is checked here too, before the write. An empty refusal means that the path may be
    // used.
    const QString refusal = loadedDataFiles().refusal(filePath);
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    if (!CountTable::writeCountTable(filePath, lines)) {
        showMessage(tr("Cannot write file :("));
        return;
    }
    // Reached only once the table is written. An empty warning means there is nothing to tell, and
    // the command then ends without a message.
    const QString warning = CountTable::leftOutWarning(CountTable::leftOutStoryCount(subjects));
    if (!warning.isEmpty())
        showMessage(warning);
}

void ExportCommands::exportScores()
{
    const QList<const SubjectFile *> all = exportSubjects(true);
    if (all.isEmpty()) {
        showMessage(tr("There are no subjects to export. Drop data files on the subject list "
                       "first."));
        return;
    }
    // The dialog gets the number of all subjects and of the selected ones, and starts in the
    // folder of the first subject's file.
    ScoresExportDialog dialog(int(all.size()), int(exportSubjects(false).size()),
                              QFileInfo(all.first()->filePath).absolutePath(), m_dialogParent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The selection is read only now: the dialog may have run for a while.
    const ScoresExport::Outcome outcome = ScoresExport::write(
        dialog.filePath(), dialog.level(), dialog.format(), dialog.byteOrderMark(),
        exportSubjects(dialog.allSubjects()), loadedDataFiles(), m_settings);
    // Just one message is shown: an error hides any warnings, warnings replace the plain success
    // message, and that one names the written file.
    if (!outcome.error.isEmpty())
        showMessage(outcome.error);
    else if (!outcome.warnings.isEmpty())
        showMessage(tr("The scores were written, but note:") + QStringLiteral("\n\n") +
                    outcome.warnings.join(QStringLiteral("\n\n")));
    else
        showMessage(
            tr("The scores were written to %1.").arg(QDir::toNativeSeparators(dialog.filePath())));
}
