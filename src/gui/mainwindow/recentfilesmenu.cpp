/*
 * Builds a menu from the stored list of recent files and reports the chosen path through
 * fileChosen. The entries are rebuilt whenever the menu is about to show, the language changes or
 * the list is altered from here. Whether a file is missing is kept as a property on its action,
 * which fill sets and the painting code reads, so drawing does not touch the disk.
 */
#include "gui/mainwindow/recentfilesmenu.h"

#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "gui/mainwindow/recentfiles.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QStyleOptionMenuItem>

namespace {

const char *const missingProperty = "missingFile";

} // namespace

RecentFilesMenu::RecentFilesMenu(QWidget *parent)
    : QMenu(tr("Open &Recent"), parent)
{
    setObjectName(QStringLiteral("menuOpenRecent"));
    // Filled anew each time, so that a file removed meanwhile shows as missing.
    connect(this, &QMenu::aboutToShow, this, &RecentFilesMenu::fill);
    fill();
}

bool RecentFilesMenu::isMissingEntry(const QAction *action)
{
    return action->property(missingProperty).toBool();
}

// Greyed like a disabled entry, but still enabled: choosing it is how the
// scorer learns that the file is gone and takes it off the list.
void RecentFilesMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    // The base class fills in the option, palette included, so the colours are replaced only
    // afterwards.
    QMenu::initStyleOption(option, action);
    if (!isMissingEntry(action))
        return;
    const QPalette &palette = this->palette();
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText})
        option->palette.setColor(role, palette.color(QPalette::Disabled, QPalette::Text));
}

void RecentFilesMenu::changeEvent(QEvent *event)
{
    QMenu::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    setTitle(tr("Open &Recent"));
    fill();
}

void RecentFilesMenu::fill()
{
    clear();
    const QStringList paths = RecentFiles(*appSettings()).paths();
    int number = 0;
    for (const QString &path : paths) {
        // The list holds at most ten paths, so the only number that is not below ten is 10 itself.
        ++number;
        // "&1" … "&9" and "1&0" pick the entries by keyboard.
        const QString accelerator =
            number < 10 ? QStringLiteral("&%1").arg(number) : QStringLiteral("1&0");
        // A single ampersand marks the shortcut key, so those in the path are doubled: R&D.csv as
        // third entry becomes "&3 R&&D.csv".
        QAction *action = addAction(
            accelerator + QLatin1Char(' ') +
            QDir::toNativeSeparators(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setData(path);
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setProperty(missingProperty, !QFileInfo::exists(path));
        connect(action, &QAction::triggered, this, [this, path] { choose(path); });
    }
    if (!paths.isEmpty())
        addSeparator();
    QAction *clearList = addAction(tr("&Clear list"));
    clearList->setObjectName(QStringLiteral("actionClearRecentFiles"));
    clearList->setEnabled(!paths.isEmpty());
    connect(clearList, &QAction::triggered, this, [this] {
        RecentFiles(*appSettings()).clear();
        fill();
    });
}

void RecentFilesMenu::choose(const QString &path)
{
    // Looked up again, as the file may have gone or come back since the menu was filled.
    if (QFileInfo::exists(path)) {
        emit fileChosen(path);
        return;
    }
    // The entry goes before the warning opens, so the list is already right while the box waits
    // for an answer.
    RecentFiles(*appSettings()).remove(path);
    fill();
    QMessageBox::warning(parentWidget(), AppConstants::programName,
                         tr("The file %1 no longer exists. It was taken off the list of recent "
                            "files.")
                             .arg(QDir::toNativeSeparators(path)));
}
