#pragma once

#include <QString>

// A data file has no escaping: a TAB splits a field and a line break splits a
// row. Every text that becomes a field value passes through here first.
namespace FieldText {

// Whether c would break a data file's field or row if stored in a field: only
// TAB, CR and LF do. Other control characters and Unicode line separators
// are text like any other and are stored as they are.
bool breaksRow(QChar c);

// Whether c would break the one line of an editor: what breaks a row, and
// the other line and paragraph separators too.
bool breaksLine(QChar c);

// text with every row-breaking character turned into a blank; a CR LF pair
// becomes one blank. For values that come from elsewhere (a pasted text).
QString singleRow(const QString &text);

// The same for every line-breaking character, for the text of an editor.
QString singleLine(const QString &text);

} // namespace FieldText
