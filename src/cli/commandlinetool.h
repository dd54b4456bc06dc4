#pragma once

#include "cli/exitstatus.h"

#include <QStringList>

#include <memory>
#include <vector>

class Command;

// The tool's own arguments (--help, --version) and the choice of the command
// that the remaining arguments belong to.
class CommandLineTool
{
public:
    CommandLineTool();
    ~CommandLineTool();

    CommandLineTool(const CommandLineTool &) = delete;
    CommandLineTool &operator=(const CommandLineTool &) = delete;

    // arguments: the program, then everything typed after it.
    ExitStatus run(const QStringList &arguments);

private:
    Command *command(const QString &name) const;
    QString commandList() const;
    static ExitStatus usageError(const QString &problem);

    std::vector<std::unique_ptr<Command>> m_commands;
};
