/*
 * Ties four actions to their handlers for as long as the window lives. The sample's path runs from
 * the loaded files' names through SampleTrial, which refuses or makes the copy and settles the
 * codes, to the view that opens it. The guide is a modeless window held through a guarded pointer,
 * so it can be closed and asked for again.
 */
#include "gui/help/helpcommands.h"

#include "core/data/subjectfile.h"
#include "gui/help/userguidedialog.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"

#include <QAction>
#include <QMessageBox>

HelpCommands::HelpCommands(QWidget *window, DataView *view, const Actions &actions,
                           std::function<void()> codesApplied)
    : m_window(window)
    , m_view(view)
    , m_sample(window, std::move(codesApplied))
{
    QObject::connect(actions.userGuide, &QAction::triggered, window, [this] { showUserGuide(); });
    QObject::connect(actions.trySampleData, &QAction::triggered, window,
                     [this] { trySampleData(); });
    QObject::connect(actions.aboutQuillmar, &QAction::triggered, window,
                     [this] { aboutQuillmar(); });
    QObject::connect(actions.aboutQt, &QAction::triggered, window,
                     [window] { QMessageBox::aboutQt(window); });
}

void HelpCommands::showUserGuide()
{
    // Closing deletes the dialog, and the QPointer then reads null by itself. A closed guide is
    // thus built anew, while one still open is only brought to the front.
    if (!m_userGuide) {
        m_userGuide = new UserGuideDialog(m_window);
        m_userGuide->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_userGuide->show();
    m_userGuide->raise();
    m_userGuide->activateWindow();
}

void HelpCommands::trySampleData()
{
    // The folder of a copy still being loaded must stay.
    if (m_view->isLoading())
        return;
    // freshCopy() needs the loaded paths, because a new copy deletes the folder of the former one.
    QStringList loaded;
    for (const SubjectFile &subject : m_view->dataModel()->subjects())
        loaded.append(subject.filePath);
    const QStringList copies = m_sample.freshCopy(loaded);
    // An empty list means that a box has already told the reason.
    if (!copies.isEmpty())
        m_view->openFiles(copies);
}

void HelpCommands::aboutQuillmar()
{
    QMessageBox::about(
        m_window, tr("About Quillmar"),
        tr("<h3>Quillmar %1</h3>"
           "<p>Scoring free-text responses from Inquisit data files.</p>"
           "<p>Built with Qt %2, running with Qt %3.</p>"
           "<p>Quillmar is free software under the MIT licence. Qt is used under the GNU "
           "Lesser General Public License version 3.</p>")
            .arg(QStringLiteral(QUILLMAR_VERSION), QStringLiteral(QT_VERSION_STR),
                 QString::fromLatin1(qVersion())));
}
