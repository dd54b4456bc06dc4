/*
 * Reads the tool's own options, finds the command by name and hands it the rest of the arguments.
 * Parsing stops treating words as options at the command's name, so each command parses its own
 * options in Command::execute. The commands live in one list that serves both the lookup and the
 * help text. The tool's own mistakes end with UsageError; otherwise the chosen command decides the
 * exit status.
 */
#include "cli/commandlinetool.h"

#include "cli/agreementcommand.h"
#include "cli/changedwordscommand.h"
#include "cli/checkcodescommand.h"
#include "cli/checkcommand.h"
#include "cli/clipboardtextcommand.h"
#include "cli/console.h"
#include "cli/counttablecommand.h"
#include "cli/exportresponsescommand.h"
#include "cli/historycommand.h"
#include "cli/importtextcommand.h"
#include "cli/restoreoriginalcommand.h"
#include "cli/scorescommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>

CommandLineTool::CommandLineTool()
{
    // The help lists the commands in the order in which they are added here. Names must be unique,
    // since the lookup takes the first match.
    m_commands.push_back(std::make_unique<CheckCommand>());
    m_commands.push_back(std::make_unique<CheckCodesCommand>());
    m_commands.push_back(std::make_unique<CountTableCommand>());
    m_commands.push_back(std::make_unique<ScoresCommand>());
    m_commands.push_back(std::make_unique<ClipboardTextCommand>());
    m_commands.push_back(std::make_unique<ExportResponsesCommand>());
    m_commands.push_back(std::make_unique<ImportTextCommand>());
    m_commands.push_back(std::make_unique<AgreementCommand>());
    m_commands.push_back(std::make_unique<HistoryCommand>());
    m_commands.push_back(std::make_unique<ChangedWordsCommand>());
    m_commands.push_back(std::make_unique<RestoreOriginalCommand>());
}

// Defined here because destroying the unique_ptr elements needs the complete Command type, which
// the header only declares.
CommandLineTool::~CommandLineTool() = default;

ExitStatus CommandLineTool::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Checks Inquisit data files, exports and imports their stories as the "
                       "Quillmar window does, and compares two scorers, without a display."));
    const QCommandLineOption helpOption = Command::helpOption();
    parser.addOption(helpOption);
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The command to run."),
                                 QStringLiteral("COMMAND [ARGUMENTS...]"));
    // Everything from the command's name on belongs to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    const QStringList commandArguments = parser.positionalArguments();
    // Checked before the command is looked at, so --version ahead of a command prints the version
    // and runs nothing.
    if (parser.isSet(versionOption)) {
        Console::printLine(Console::toolName() + QLatin1Char(' ') +
                           QCoreApplication::applicationVersion());
        return ExitStatus::Success;
    }
    if (commandArguments.isEmpty()) {
        // Without a command, --help is the one valid request; a bare call is a usage error.
        if (!parser.isSet(helpOption))
            return usageError(QStringLiteral("no command given"));
        Console::write((parser.helpText() + commandList()).toUtf8());
        return ExitStatus::Success;
    }

    Command *chosen = command(commandArguments.first());
    if (!chosen)
        return usageError(QStringLiteral("unknown command '%1'").arg(commandArguments.first()));
    // The program is put back in front because QCommandLineParser::parse skips the first item.
    // Options typed before the command are not passed on, except for --help, which is added again
    // below.
    QStringList forwarded = QStringList{arguments.value(0)} + commandArguments;
    // "quillmar-cli --help check" asks for the command's help.
    if (parser.isSet(helpOption))
        forwarded.append(QStringLiteral("--help"));
    return chosen->execute(forwarded);
}

Command *CommandLineTool::command(const QString &name) const
{
    const auto found = std::find_if(
        m_commands.cbegin(), m_commands.cend(),
        [&name](const std::unique_ptr<Command> &command) { return command->name() == name; });
    // The pointer stays owned by m_commands; null tells run that the name is unknown.
    return found == m_commands.cend() ? nullptr : found->get();
}

QString CommandLineTool::commandList() const
{
    int width = 0;
    for (const auto &command : m_commands)
        width = std::max(width, int(command->name().size()));
    QString list = QStringLiteral("\nCommands:\n");
    for (const auto &command : m_commands) {
        // Padding to the longest name plus two aligns the descriptions: if the longest name has 16
        // characters, "check" is filled up to 18.
        list += QStringLiteral("  ") + command->name().leftJustified(width + 2) +
                command->description() + QLatin1Char('\n');
    }
    list += QStringLiteral("\nRun '%1 COMMAND --help' for the arguments of a command.\n")
                .arg(Console::toolName());
    return list;
}

ExitStatus CommandLineTool::usageError(const QString &problem)
{
    // Both %1 places take the tool's name, and the two-argument arg() leaves any %1 inside problem
    // as it is.
    Console::printError(
        QStringLiteral("%1: %2 (see '%1 --help')").arg(Console::toolName(), problem).simplified());
    return ExitStatus::UsageError;
}
