#pragma once

// The pieces shared by the benchmark programs that drive widgets: no display
// unless one is asked for, and files dragged onto a widget.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace BenchGui {

// Call before the QApplication: the offscreen platform unless
// QT_QPA_PLATFORM names another.
inline void offscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// What a drag of these files from a file manager carries.
inline std::unique_ptr<QMimeData> filesMimeData(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

inline void sendDragEnter(QWidget *target, const QMimeData *data)
{
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void sendDrop(QWidget *target, const QMimeData *data)
{
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The list reads files on worker threads while the event loop runs.
inline void waitWhile(const std::function<bool()> &busy)
{
    while (busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace BenchGui
