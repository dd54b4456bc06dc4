/*
 * Wraps a window's central widget in a scroll area and keeps the window's frame inside the
 * available part of its screen. The scroll area's minimum size follows the content's, capped by
 * the screen, so the window can become smaller than its content. Layout requests of the content
 * are watched to renew both.
 */
#include "gui/mainwindow/screenfitter.h"

#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>

ScreenFitter::ScreenFitter(QMainWindow *window)
    : QObject(window)
    , m_window(window)
    , m_content(window->takeCentralWidget())
    , m_scrollArea(new QScrollArea(window))
{
    m_scrollArea->setObjectName(QStringLiteral("contentScrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setWidget(m_content);
    // The content was taken out of the window first, since setting a new central widget deletes
    // the one still in place.
    window->setCentralWidget(m_scrollArea);
    m_content->installEventFilter(this);
    limitMinimumSize();
}

void ScreenFitter::limitMinimumSize()
{
    const QSize frame = m_window->frameGeometry().size() - m_window->size();
    const QSize bars(0, m_window->menuBar()->sizeHint().height() +
                            m_window->statusBar()->sizeHint().height());
    const QSize room = m_window->screen()->availableGeometry().size() - frame - bars;
    m_scrollArea->setMinimumSize(m_content->minimumSizeHint().boundedTo(room));
}

void ScreenFitter::fit()
{
    const QRect available = m_window->screen()->availableGeometry();
    m_window->resize(m_window->size().boundedTo(
        available.size() - (m_window->frameGeometry().size() - m_window->size())));
    QRect placed = m_window->frameGeometry();
    // Right and bottom come first so that left and top win. On a screen 1920 wide, a frame 2000
    // wide at 100 moves to -80, then to 0.
    placed.moveRight(qMin(placed.right(), available.right()));
    placed.moveBottom(qMin(placed.bottom(), available.bottom()));
    placed.moveLeft(qMax(placed.left(), available.left()));
    placed.moveTop(qMax(placed.top(), available.top()));
    m_window->move(placed.topLeft());
}

void ScreenFitter::grow(const QSize &preferred)
{
    const QSize frame = m_window->frameGeometry().size() - m_window->size();
    const QSize room = m_window->screen()->availableGeometry().size() - frame;
    // The preferred size only enlarges the window, and the screen's limit is applied last so that
    // it prevails.
    m_window->resize(m_window->size().expandedTo(preferred).boundedTo(room));
    fit();
}

bool ScreenFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        limitMinimumSize();
        // The filter runs before the content handles the request, so fitting waits for the event
        // loop.
        QTimer::singleShot(0, this, &ScreenFitter::fit);
    }
    return QObject::eventFilter(watched, event);
}
