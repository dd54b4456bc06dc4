#pragma once

#include "cli/datafilecommand.h"

// The scores export of the window: a table per story, subject or sentence of
// every subject of the files, in CSV, TSV, Excel or SPSS format.
class ScoresCommand : public DataFileCommand
{
public:
    ScoresCommand();

protected:
    void addOptions(QCommandLineParser &parser) const override;
    QString optionsProblem(const QCommandLineParser &parser) const override;
    ExitStatus process(const QCommandLineParser &parser, DataFileSet &files) override;
};
