#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the built quillmar-cli (the compile definition QUILLMAR_CLI) for the
// tests of the command line.
namespace CliTesting {

struct Run
{
    // -1 when the tool did not end normally within a minute.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline Run run(const QString &workingDirectory, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(QUILLMAR_CLI), arguments);
    Run result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace CliTesting
