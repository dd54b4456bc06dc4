#pragma once

#include <QString>

// A data file has no escaping: a TAB splits a field and a line break splits a
// row. Every text that becomes a field value passes through here first.
namespace FieldText {

// Whether c would break a data file's row if stored in a field.
bool breaksRow(QChar c);

// text with every row-breaking character turned into a blank; a CR LF pair
// becomes one blank.
QString singleLine(const QString &text);

} // namespace FieldText
