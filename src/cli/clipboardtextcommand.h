#pragma once

#include "cli/datafilecommand.h"

// The text the window copies to the clipboard, of every subject of the files,
// to standard output; import-text takes it back once it has been edited.
class ClipboardTextCommand : public DataFileCommand
{
public:
    ClipboardTextCommand();

protected:
    ExitStatus process(const QCommandLineParser &parser, DataFileSet &files) override;
};
