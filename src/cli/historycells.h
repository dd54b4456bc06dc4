#pragma once

#include <QString>
#include <QStringList>

// The cells of the history commands' tab-separated lines: a value keeps its
// TABs, line breaks and backslashes as \t, \n, \r and \\, so that every entry
// stays one line of its columns.
namespace HistoryCells {

QString escaped(const QString &value);
// The cells escaped and joined by TABs.
QString line(const QStringList &cells);

} // namespace HistoryCells
