#pragma once

#include "cli/datafilecommand.h"

// Prints every entry of the data files' change journals, oldest first, one
// tab-separated line each under a header line.
class HistoryCommand : public DataFileCommand
{
public:
    HistoryCommand();

protected:
    ExitStatus process(const QCommandLineParser &parser, DataFileSet &files) override;
};
