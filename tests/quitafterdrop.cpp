// Loads data files into a real window and closes it, on behalf of
// tst_quitafterdrop, which gives it a settings file and a data location of
// its own.
//
//   quitafterdrop MOMENT SETTINGSFILE DATAFILE...
// MOMENT "opened" opens the files as a drop does and closes the window at
// once, with every file still loading; "progress" closes it once the first
// files are loaded; "dropped" drags the files over the list, drops them and
// closes the window once they are loaded. Ends as the program does, and
// exits with 3 when a journal's connection was still open after the window
// was gone, before the application ends.

#include "core/settings/appsettings.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/subjects/dataview.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSqlDatabase>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4)
        return 2;
    const QString moment = arguments.at(1);
    const QStringList files = arguments.mid(3);
    auto settings = std::make_unique<AppSettings>(arguments.at(2));
    auto window = std::make_unique<MainWindow>();
    window->show();
    auto *view = window->findChild<DataView *>(QStringLiteral("dataView"));
    QObject::connect(view, &DataView::loadingFinished, window.get(), &QWidget::close);

    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : files)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    QTimer::singleShot(0, window.get(), [&] {
        if (moment == QLatin1String("dropped")) {
            QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &enter);
            QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &drop);
            return;
        }
        view->openFiles(files);
        if (moment == QLatin1String("opened")) {
            window->close();
            return;
        }
        // The list shows the load's progress in place of the subjects.
        QObject::connect(view->model(), &QAbstractItemModel::dataChanged, window.get(),
                         &QWidget::close);
    });
    const int result = app.exec();
    settings.reset();
    window.reset();
    const QStringList open = QSqlDatabase::connectionNames();
    if (!open.isEmpty()) {
        std::fprintf(stderr, "still open: %s\n", qPrintable(open.join(QLatin1Char(' '))));
        return 3;
    }
    return result;
}
