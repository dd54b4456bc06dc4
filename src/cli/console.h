#pragma once

#include <QByteArray>
#include <QString>

// The tool's standard output and standard error. Results go to standard output
// byte for byte; messages go to standard error, one line each.
namespace Console {

// The name under which the tool introduces its messages.
QString toolName();

// Writes bytes to standard output exactly as they are.
void write(const QByteArray &bytes);
// Writes line and a line feed to standard output, in UTF-8.
void printLine(const QString &line);
// Writes line and a line feed to standard error, in UTF-8.
void printError(const QString &line);

// Writes bytes to standard error exactly as they are.
void writeError(const QByteArray &bytes);
// Whether standard error is a terminal, where a progress line can be redrawn.
bool errorIsTerminal();

} // namespace Console
