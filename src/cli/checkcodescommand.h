#pragma once

#include "cli/datafilecommand.h"

// Lists the unknown codes and the codes that break the scoring rule of every
// story, as the window marks them: one tab-separated line per finding after a
// header line. Ends with ExitStatus::Warnings when it found any.
class CheckCodesCommand : public DataFileCommand
{
public:
    CheckCodesCommand();

protected:
    ExitStatus process(const QCommandLineParser &parser, DataFileSet &files) override;
};
