/*
 * Sends bytes and UTF-8 lines to the two standard streams. Each write goes through writeTo, whose
 * flush hands the bytes on at once, so results and messages keep their order when both streams
 * lead to the same terminal.
 */
#include "cli/console.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace Console {

namespace {

void writeTo(std::FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

QString toolName()
{
    return QStringLiteral("quillmar-cli");
}

void write(const QByteArray &bytes)
{
    writeTo(stdout, bytes);
}

void printLine(const QString &line)
{
    writeTo(stdout, line.toUtf8() + '\n');
}

void printError(const QString &line)
{
    writeTo(stderr, line.toUtf8() + '\n');
}

void writeError(const QByteArray &bytes)
{
    writeTo(stderr, bytes);
}

bool errorIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr));
#else
    return isatty(fileno(stderr));
#endif
}

} // namespace Console
