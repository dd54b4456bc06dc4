/*
 * Builds each QRegExp after raising an atomic process-wide count, so compiles on several threads
 * at once are all counted.
 */
#include "core/data/userpattern.h"

#include <atomic>

namespace {

std::atomic<quint64> compiled{0};

} // namespace

namespace UserPattern {

QRegExp compile(const QString &pattern, Qt::CaseSensitivity caseSensitivity)
{
    ++compiled;
    return QRegExp(pattern, caseSensitivity, QRegExp::RegExp);
}

quint64 compileCount()
{
    return compiled.load();
}

} // namespace UserPattern
