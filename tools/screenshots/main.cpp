#include "core/settings/appsettings.h"
#include "gui/mainwindow/mainwindow.h"
#include "screenshottour.h"

#include <QApplication>
#include <QCommandLineParser>

// Takes the screenshots of the user's guide: starts the program's window over
// the given settings file, drops the given data files onto it and saves the
// pictures into the output folder. Meant for a real X display such as Xvfb.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Takes the screenshots of the user's guide."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("settings"),
                                 QStringLiteral("The settings file the program starts with."));
    parser.addPositionalArgument(QStringLiteral("output"),
                                 QStringLiteral("The folder the pictures are saved in."));
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("The data files dropped onto the subject list."),
                                 QStringLiteral("files..."));
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() < 3)
        parser.showHelp(1);

    const AppSettings settings(arguments.at(0));
    MainWindow window;
    ScreenshotTour tour(window, arguments.mid(2), QDir(arguments.at(1)));
    return tour.run() ? 0 : 1;
}
