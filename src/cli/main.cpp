#include "cli/commandlinetool.h"
#include "core/settings/appconstants.h"

#include <QCoreApplication>
#include <QLoggingCategory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The window's name, so that the default settings file is the window's.
    QCoreApplication::setApplicationName(AppConstants::programName);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLMAR_VERSION));
    // The core's diagnostics are for developers; the tool's output is its own.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    CommandLineTool tool;
    return int(tool.run(QCoreApplication::arguments()));
}
