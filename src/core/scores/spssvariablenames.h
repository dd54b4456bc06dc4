#pragma once

#include <QStringList>

// Variable names that SPSS accepts for the given column names, in the same
// order: letters, digits and "_" only, starting with a letter, at most 64
// bytes in UTF-8, none of SPSS's reserved words, and unique in upper and
// lower case alike. A name that is already fine stays as it is.
namespace SpssVariableNames {

QStringList forColumns(const QStringList &columnNames);

} // namespace SpssVariableNames
