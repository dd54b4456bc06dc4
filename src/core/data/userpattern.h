#pragma once

#include <QRegExp>
#include <QString>

// Where a pattern of the scorer's (a code, the code syntax, the row filter, a
// search) becomes a QRegExp. Compiling is what the typing path must not do,
// so it happens in this one place, which counts it.
namespace UserPattern {

QRegExp compile(const QString &pattern, Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive);

// How many patterns this process compiled; the tests prove with it that a
// keystroke compiles none.
quint64 compileCount();

} // namespace UserPattern
