#pragma once

// Helpers shared by the subject list tests: small data files written into a
// temporary folder, drag and drop events onto the list, and an answerer for
// the modal boxes the list opens.

#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "fixturefiles.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"
#include "support/messageboxanswerer.h"
#include "support/storyfixtures.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace SubjectListTesting {

using FixtureFiles::writeFile;

// The lists save in the background: the bytes are read once every list of
// the program has written what it was handed, so that they are the real ones.
inline QByteArray readFile(const QString &path)
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (auto *view = qobject_cast<DataView *>(widget))
            view->dataModel()->finishSaves();
    }
    return FixtureFiles::readFile(path);
}

inline const QStringList header = {
    QStringLiteral("date"),      QStringLiteral("time"),     QStringLiteral("subject"),
    QStringLiteral("blocknum"),  QStringLiteral("trialnum"), QStringLiteral("blockcode"),
    QStringLiteral("trialcode"), QStringLiteral("response"),
};

// A row of the standard header, with extra cells for extra header names.
inline QStringList row(const QString &subject, const QString &trialcode,
                       const QString &response = QString(), const QStringList &extra = {})
{
    return QStringList{QStringLiteral("2024-05-01"),
                       QStringLiteral("10:00:00"),
                       subject,
                       QStringLiteral("1"),
                       QStringLiteral("1"),
                       QStringLiteral("b"),
                       trialcode,
                       response} +
           extra;
}

// The bytes of a data file as the program writes them: TAB-separated, CR LF
// between lines, no line end after the last.
inline QByteArray table(const QStringList &headerNames, const QList<QStringList> &rows)
{
    QStringList lines;
    for (const QStringList &cells : rows)
        lines.append(cells.join(QLatin1Char('\t')));
    return FixtureFiles::dataFileBytes(headerNames.join(QLatin1Char('\t')), lines, u"\r\n");
}

using StoryFixtures::useDefaultRowFilter;

inline QList<QUrl> fileUrls(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

inline void dragEnter(QWidget *viewport, const QMimeData *data,
                      Qt::DropActions actions = Qt::CopyAction)
{
    QDragEnterEvent event(QPoint(20, 20), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

inline void dragLeave(QWidget *viewport)
{
    QDragLeaveEvent event;
    QApplication::sendEvent(viewport, &event);
}

// The list reads files on worker threads: waits until its load has ended
// and its reports were answered.
inline bool waitForLoading(QWidget *viewport)
{
    const auto *view = qobject_cast<const DataView *>(viewport->parentWidget());
    return !view || QTest::qWaitFor([view] { return !view->isLoading(); }, 30000);
}

// Drags the data over the list and drops it, proposing the given action,
// and waits for the load; returns the drop action the list accepted.
inline Qt::DropAction drop(QWidget *viewport, const QMimeData *data,
                           Qt::DropActions actions = Qt::CopyAction,
                           Qt::DropAction proposed = Qt::CopyAction)
{
    dragEnter(viewport, data, actions);
    QDropEvent event(QPointF(20, 20), actions, data, Qt::LeftButton, Qt::NoModifier);
    event.setDropAction(proposed);
    QApplication::sendEvent(viewport, &event);
    if (!waitForLoading(viewport))
        qWarning("the dropped files are still loading");
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
}

using ::ModalBoxAnswerer;

// The codes of the subject list's context menu entries.
enum MenuCode
{
    Show = 0,
    Open = 1,
    Unscored = 2,
    ClearNotes = 3,
    Delete = 4,
    Scored = 5,
    None = -1
};

struct MenuEntry
{
    QString text;
    int code;
    bool hasIcon;
    bool enabled;
};

// While alive, picks the entry of the given code from every context menu that
// opens, by keyboard, or closes the menu when the code is None.
class MenuChooser
{
public:
    explicit MenuChooser(int code)
        : m_code(code)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { choose(); });
        m_timer.start(10);
    }

    QList<MenuEntry> entries;
    QList<int> separatorsAfter;

private:
    void choose()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator()) {
                separatorsAfter.append(int(entries.size()));
                continue;
            }
            entries.append({action->text(), action->data().toInt(), !action->icon().isNull(),
                            action->isEnabled()});
            if (action->data().toInt() == m_code)
                chosen = action;
        }
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    }

    int m_code;
    QTimer m_timer;
};

// A right click into the list.
inline void openContextMenu(QAbstractScrollArea *list)
{
    const QPoint pos(30, 30);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(list->viewport(), &event);
}

} // namespace SubjectListTesting
