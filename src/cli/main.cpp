#include "cli/commandlinetool.h"
#include "core/data/patternsearcher.h"
#include "core/settings/appconstants.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The window's name, so that the default settings file is the window's.
    QCoreApplication::setApplicationName(AppConstants::programName);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLMAR_VERSION));
    // The core's diagnostics are for developers; the tool's output is its own.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    const int status = int(CommandLineTool().run(QCoreApplication::arguments()));
    // A search given up on still runs: the exit leaves it to the system rather
    // than destroy what that search uses.
    if (PatternSearcher::searchesLeftRunning()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
