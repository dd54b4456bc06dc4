/*
 * Takes a command from its typed arguments to its exit status. execute() parses them with the
 * options the subclass adds, answers a call for help, asks usageProblem() and only then opens the
 * settings and calls run(). So run() can count on arguments that passed the check and on a
 * snapshot already taken.
 */
#include "cli/command.h"

#include "cli/console.h"
#include "cli/toolsettings.h"

#include <QCommandLineParser>

namespace {

const QCommandLineOption settingsOption(
    QStringLiteral("settings"),
    QStringLiteral("The settings file to read, which is never written (default: the window's)."),
    QStringLiteral("INI"));

} // namespace

Command::Command(const QString &name, const QString &description)
    : m_name(name)
    , m_description(description)
{}

ExitStatus Command::execute(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(m_description);
    // The command's name heads the usage line, as it is typed.
    parser.addPositionalArgument(m_name, QStringLiteral("The command."), m_name);
    parser.addOption(helpOption());
    parser.addOption(settingsOption);
    addArguments(parser);

    // parse() hands errors back, where QCommandLineParser::process() would end the program with a
    // status of its own.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Asked ahead of usageProblem(), so help is shown even when operands are absent.
    if (parser.isSet(helpOption())) {
        Console::write(parser.helpText().toUtf8());
        return ExitStatus::Success;
    }
    const QString problem = usageProblem(parser);
    if (!problem.isEmpty())
        return usageError(problem);

    // Lives until run() has returned.
    ToolSettings settings;
    QString error;
    if (!settings.open(parser.value(settingsOption), error)) {
        printError(error);
        return ExitStatus::InvalidInput;
    }
    m_settings = SettingsSnapshot::fromSettings();
    return run(parser);
}

QCommandLineOption Command::helpOption()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Displays this help."));
}

QStringList Command::operands(const QCommandLineParser &parser)
{
    // Drops the command's name: "tool check a b" leaves a and b, as the parser has already taken
    // off the program.
    return parser.positionalArguments().mid(1);
}

void Command::printError(const QString &message) const
{
    Console::printError(Console::toolName() + QLatin1Char(' ') + m_name + QStringLiteral(": ") +
                        message);
}

ExitStatus Command::usageError(const QString &problem) const
{
    printError(QStringLiteral("%1 (see '%2 %3 --help')")
                   .arg(problem, Console::toolName(), m_name)
                   .simplified());
    return ExitStatus::UsageError;
}
