#pragma once

#include "cli/datafilecommand.h"

// Lists the stories whose participant words (the response without its codes)
// are no longer those of their original; ends with the warnings status when
// there is one.
class ChangedWordsCommand : public DataFileCommand
{
public:
    ChangedWordsCommand();

protected:
    ExitStatus process(const QCommandLineParser &parser, DataFileSet &files) override;
};
