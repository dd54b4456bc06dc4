#pragma once

#include "cli/datafilecommand.h"

// One text file per story holding its response, named by the file-name
// pattern of the settings, as the window's response files export writes them.
class ExportResponsesCommand : public DataFileCommand
{
public:
    ExportResponsesCommand();

protected:
    void addOptions(QCommandLineParser &parser) const override;
    QString optionsProblem(const QCommandLineParser &parser) const override;
    ExitStatus process(const QCommandLineParser &parser, DataFileSet &files) override;
};
