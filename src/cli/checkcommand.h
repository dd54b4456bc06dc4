#pragma once

#include "cli/datafilecommand.h"

// Reads and checks data files before a scorer starts on them: one line per
// file on standard output, with its subjects and stories or why it cannot be
// loaded.
class CheckCommand : public DataFileCommand
{
public:
    CheckCommand();

protected:
    ExitStatus process(const QCommandLineParser &parser, DataFileSet &files) override;
};
