#pragma once

#include "cli/command.h"
#include "core/data/journalaccess.h"

class DataFileSet;

// A command that works on the data files named as its operands, loaded as a
// drop loads them. A file that cannot be loaded makes the run end with
// ExitStatus::InvalidInput, whatever the command made of the others.
class DataFileCommand : public Command
{
protected:
    using Command::Command;

    // The command's options besides --help and --settings.
    virtual void addOptions(QCommandLineParser &parser) const;
    // Why the parsed options do not make a run; empty when they do.
    virtual QString optionsProblem(const QCommandLineParser &parser) const;
    virtual ExitStatus process(const QCommandLineParser &parser, DataFileSet &files) = 0;
    // ReadWrite for a command that writes the data files: only it keeps their journals.
    virtual JournalAccess journalAccess() const { return JournalAccess::ReadOnly; }

private:
    void addArguments(QCommandLineParser &parser) const final;
    QString usageProblem(const QCommandLineParser &parser) const final;
    ExitStatus run(const QCommandLineParser &parser) final;
};
