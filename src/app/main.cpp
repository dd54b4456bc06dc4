#include "app/appsettings.h"

#include <QApplication>
#include <QMainWindow>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmar"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLMAR_VERSION));

    auto settings = std::make_unique<AppSettings>(AppSettings::defaultFilePath());
    auto window = std::make_unique<QMainWindow>();
    window->show();
    const int result = app.exec();
    settings.reset();
    window.reset();
    return result;
}
