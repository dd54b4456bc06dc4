#pragma once

#include "core/coding/settingssnapshot.h"
#include "core/export/exporttarget.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

class DataView;
class QWidget;
class SubjectFile;

// The commands of the main window's export page: the clipboard copy and
// paste, the response files and the count table, each for all listed subjects
// or for the selected ones, and the scores export. The formats themselves live
// in ClipboardText, ClipboardImport, ResponseFiles, CountTable and
// ScoresExport; this class asks for targets,
// reads the clipboard and shows the outcome.
class ExportCommands
{
    // The commands' texts are the main window's own.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    // dialogParent parents the file dialogs; view is the subject list.
    ExportCommands(QWidget *dialogParent, DataView *view);

    // The settings the exports follow: the file names, the counted words and codes.
    void setSettings(const SettingsSnapshot &settings) { m_settings = settings; }

    // The records of all rows, those hidden by the search filter included, or
    // of the selected rows in selection order. The list's model owns them.
    QList<const SubjectFile *> exportSubjects(bool all) const;
    QString clipboardText(bool all) const;

    void copyToClipboard(bool all);
    void pasteFromClipboard();
    void pasteClipboardText(const QString &text);
    void exportResponseFiles(bool all);
    void exportCountTable(bool all);
    // Asks for the subjects, level, format and file of a scores export, then
    // writes it and shows its failure or warnings.
    void exportScores();

private:
    // Every loaded subject's data file, which no export writes over.
    ExportTarget loadedDataFiles() const;

    QWidget *m_dialogParent;
    DataView *m_view;
    SettingsSnapshot m_settings;
};
