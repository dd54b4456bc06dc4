#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "gui/mainwindow/mainwindow.h"

#include <QApplication>
#include <QIcon>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppConstants::programName);
    QApplication::setApplicationVersion(QStringLiteral(QUILLMAR_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/new/Icons/logo.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quillmar.Quillmar"));

    // The store is written before the window and the loaded subjects go away.
    auto settings = std::make_unique<AppSettings>(AppSettings::defaultFilePath());
    auto window = std::make_unique<MainWindow>();
    window->show();
    const int result = app.exec();
    settings.reset();
    window.reset();
    return result;
}
