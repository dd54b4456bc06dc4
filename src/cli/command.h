#pragma once

#include "cli/exitstatus.h"
#include "core/coding/settingssnapshot.h"

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

class QCommandLineParser;

// One command of the tool: its arguments, its help and what it does. Every
// command takes --help and --settings; it runs with the settings store of the
// window in place (see ToolSettings).
class Command
{
public:
    virtual ~Command() = default;

    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;

    QString name() const { return m_name; }
    QString description() const { return m_description; }

    // arguments: the program, the command's name, then the command's own arguments.
    ExitStatus execute(const QStringList &arguments);

    // -h and --help, for the tool and for every command. Qt's own help option
    // would offer --help-all, for Qt options that the tool does not take.
    static QCommandLineOption helpOption();

protected:
    Command(const QString &name, const QString &description);

    // Adds the command's own options and positional arguments to parser.
    virtual void addArguments(QCommandLineParser &parser) const = 0;
    // Why the parsed arguments do not make a run; empty when they do.
    virtual QString usageProblem(const QCommandLineParser &parser) const = 0;
    virtual ExitStatus run(const QCommandLineParser &parser) = 0;

    // The positional arguments after the command's name.
    static QStringList operands(const QCommandLineParser &parser);
    // "quillmar-cli <command>: <message>" on standard error.
    void printError(const QString &message) const;
    // The settings of the run, read once before run().
    const SettingsSnapshot &settings() const { return m_settings; }

private:
    ExitStatus usageError(const QString &problem) const;

    QString m_name;
    QString m_description;
    SettingsSnapshot m_settings;
};
