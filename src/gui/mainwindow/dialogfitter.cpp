/*
 * Resizes and moves a widget whenever it is shown: an event filter on the widget catches its show
 * event and runs the fit before passing the event on.
 */
#include "gui/mainwindow/dialogfitter.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

DialogFitter::DialogFitter(QWidget *dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
    dialog->installEventFilter(this);
}

void DialogFitter::watch(QWidget *dialog)
{
    new DialogFitter(dialog);
}

bool DialogFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dialog && event->type() == QEvent::Show)
        fit();
    return QObject::eventFilter(watched, event);
}

void DialogFitter::fit()
{
    const QWindow *window = m_dialog->windowHandle();
    const QMargins frame = window ? window->frameMargins() : QMargins();
    const QRect available = m_dialog->screen()->availableGeometry();
    const QSize room =
        available.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize wanted = m_dialog->size().expandedTo(m_dialog->sizeHint());
    m_dialog->resize(wanted.boundedTo(room));
    QRect placed(m_dialog->pos(), m_dialog->size() + QSize(frame.left() + frame.right(),
                                                           frame.top() + frame.bottom()));
    // Right and bottom are clamped before left and top, so a dialog that is still too large keeps
    // its top left corner on the screen. With 0 to 1919 available, a dialog spanning 1800 to 2199
    // moves to 1520 to 1919.
    placed.moveRight(qMin(placed.right(), available.right()));
    placed.moveBottom(qMin(placed.bottom(), available.bottom()));
    placed.moveLeft(qMax(placed.left(), available.left()));
    placed.moveTop(qMax(placed.top(), available.top()));
    m_dialog->move(placed.topLeft());
}
