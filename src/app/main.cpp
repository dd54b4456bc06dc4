#include "core/data/patternsearcher.h"
#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/settings/programtranslation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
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
    ProgramTranslation translation(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Scoring free-text responses from Inquisit data "
                                            "files."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QCoreApplication::translate("main", "Data files to open."),
                                 QStringLiteral("[FILE...]"));
    parser.process(app);

    auto window = std::make_unique<MainWindow>();
    QObject::connect(window.get(), &MainWindow::languageChosen, window.get(),
                     [&translation](const QString &language) { translation.use(language); });
    window->restoreWindowState();
    window->show();
    // Once the window is up, so that the reports about the files sit over it.
    const QStringList files = parser.positionalArguments();
    QTimer::singleShot(0, window.get(), [&window, files] { window->openAtStart(files); });
    const int result = app.exec();
    settings.reset();
    window.reset();
    // A search given up on still runs: the exit leaves it to the system rather
    // than destroy what that search uses.
    if (PatternSearcher::searchesLeftRunning()) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}
