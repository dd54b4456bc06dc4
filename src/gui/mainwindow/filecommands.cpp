/*
 * Opens data files from the dialog, the recent files menu, the command line or the last session,
 * all through the view's openFiles. When the view reports that loading has finished, the files
 * that did load are added to the recent ones. The paths of the loaded subjects are stored as the
 * session, which a later start checks before opening them again. The sample test passed in by the
 * caller keeps such copies out of both lists.
 */
#include "gui/mainwindow/filecommands.h"

#include "core/data/subjectfile.h"
#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "gui/mainwindow/recentfiles.h"
#include "gui/mainwindow/recentfilesmenu.h"
#include "gui/mainwindow/sessionfiles.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

#include <algorithm>

FileCommands::FileCommands(QWidget *window, DataView *view, QMenu *fileMenu, QAction *open,
                           QAction *quit, std::function<bool(const QString &)> isSampleCopy)
    : m_window(window)
    , m_view(view)
    , m_isSampleCopy(std::move(isSampleCopy))
{
    auto *recentMenu = new RecentFilesMenu(window);
    // Both inserts go directly before quit, so the menu ends with the recent files, the separator
    // and quit, in this order.
    fileMenu->insertMenu(quit, recentMenu);
    fileMenu->insertSeparator(quit);
    QObject::connect(recentMenu, &RecentFilesMenu::fileChosen, view,
                     [view](const QString &path) { view->openFiles({path}); });
    QObject::connect(open, &QAction::triggered, window, [this] { this->open(); });
    QObject::connect(
        view, &DataView::loadingFinished, window,
        [this](const QList<FileSetLoader::Outcome> &outcomes) { filesLoaded(outcomes); });
}

void FileCommands::open()
{
    const QStringList recent = RecentFiles(*appSettings()).paths();
    // The dialog starts in the folder of the first recent file; without one, the empty folder
    // leaves the start to Qt.
    const QString folder = recent.isEmpty() ? QString() : QFileInfo(recent.first()).absolutePath();
    const QStringList paths =
        QFileDialog::getOpenFileNames(m_window, tr("Open data files"), folder,
                                      tr("Inquisit data files (*.dat *.iqdat *.txt)") +
                                          QStringLiteral(";;") + tr("All files (*)"));
    if (!paths.isEmpty())
        m_view->openFiles(paths);
}

void FileCommands::filesLoaded(const QList<FileSetLoader::Outcome> &outcomes)
{
    QStringList loaded;
    for (const FileSetLoader::Outcome &outcome : outcomes) {
        if (outcome.isLoaded() && !m_isSampleCopy(outcome.path))
            loaded.append(outcome.path);
    }
    RecentFiles(*appSettings()).add(loaded);
}

void FileCommands::openAtStart(const QStringList &commandLineFiles)
{
    // Files from the command line take the place of the last session, which is then not even
    // checked.
    if (!commandLineFiles.isEmpty())
        m_view->openFiles(commandLineFiles);
    else if (SettingsKeys::reopenLastSession.value())
        reopenLastSession();
}

// Files changed or removed since are named once, together, and left out; the
// others go through the same checks as any opened file.
void FileCommands::reopenLastSession()
{
    const SessionFiles::Check session = SessionFiles(*appSettings()).check();
    if (!session.problems.isEmpty()) {
        QMessageBox box(m_window);
        box.setWindowTitle(AppConstants::programName);
        box.setIcon(QMessageBox::Warning);
        box.setTextFormat(Qt::PlainText);
        box.setText(tr("These files of the last session were not opened again:\n\n") +
                    session.problems.join(QLatin1Char('\n')));
        // The box is modal, so the remaining files are opened only after it is closed.
        box.exec();
    }
    if (!session.reopen.isEmpty())
        m_view->openFiles(session.reopen);
}

QStringList FileCommands::loadedFiles() const
{
    QStringList paths;
    for (const SubjectFile &subject : m_view->dataModel()->subjects())
        paths.append(subject.filePath);
    // A file with several subjects appears once for each of them until here.
    paths.removeDuplicates();
    return paths;
}

// The sample's copy is gone at the next start.
void FileCommands::keepSession() const
{
    QStringList sessionFiles = loadedFiles();
    // remove_if only moves the kept paths to the front and returns their new end; erase then cuts
    // off the rest.
    sessionFiles.erase(std::remove_if(sessionFiles.begin(), sessionFiles.end(), m_isSampleCopy),
                       sessionFiles.end());
    SessionFiles(*appSettings()).store(sessionFiles);
}
