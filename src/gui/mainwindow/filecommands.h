#pragma once

#include "core/data/filesetloader.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>

class DataView;
class QAction;
class QMenu;
class QWidget;

// The File menu's files: Open, Open Recent, the files of the last session
// opened again at the start and kept at the end. Files loaded in any way
// become the most recent ones; the copy of the sample data never does.
class FileCommands
{
    // Its texts are the main window's own.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    // The recent files go into fileMenu before quit.
    FileCommands(QWidget *window, DataView *view, QMenu *fileMenu, QAction *open, QAction *quit,
                 std::function<bool(const QString &)> isSampleCopy);

    // The files named on the command line; without any, the files of the last
    // session when the settings ask for them.
    void openAtStart(const QStringList &commandLineFiles);
    // The files of the loaded subjects, each once.
    QStringList loadedFiles() const;
    // The loaded files, but the sample's copy, for the next start.
    void keepSession() const;

private:
    void open();
    void reopenLastSession();
    void filesLoaded(const QList<FileSetLoader::Outcome> &outcomes);

    QWidget *m_window;
    DataView *m_view;
    std::function<bool(const QString &)> m_isSampleCopy;
};
