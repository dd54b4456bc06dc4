#pragma once

#include "cli/datafilecommand.h"

// Writes the notes and responses of an edited clipboard text back into the
// data files, as the window's paste does, and prints its warnings.
class ImportTextCommand : public DataFileCommand
{
public:
    ImportTextCommand();

protected:
    void addOptions(QCommandLineParser &parser) const override;
    QString optionsProblem(const QCommandLineParser &parser) const override;
    ExitStatus process(const QCommandLineParser &parser, DataFileSet &files) override;
    JournalAccess journalAccess() const override { return JournalAccess::ReadWrite; }
};
