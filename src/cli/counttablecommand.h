#pragma once

#include "cli/datafilecommand.h"

// The count table of the window's export, of every subject of the files, to
// standard output or to a file.
class CountTableCommand : public DataFileCommand
{
public:
    CountTableCommand();

protected:
    void addOptions(QCommandLineParser &parser) const override;
    ExitStatus process(const QCommandLineParser &parser, DataFileSet &files) override;
};
