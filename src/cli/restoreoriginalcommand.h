#pragma once

#include "cli/datafilecommand.h"

// Sets one story's response back to its original, journalled as a restore.
class RestoreOriginalCommand : public DataFileCommand
{
public:
    RestoreOriginalCommand();

protected:
    void addOptions(QCommandLineParser &parser) const override;
    QString optionsProblem(const QCommandLineParser &parser) const override;
    ExitStatus process(const QCommandLineParser &parser, DataFileSet &files) override;
    JournalAccess journalAccess() const override { return JournalAccess::ReadWrite; }
};
