#pragma once

#include "core/data/changeorigin.h"

#include <QString>
#include <QStringList>

class Document;

// Writes the notes and responses of text in the clipboard form (see
// ClipboardText) back into the loaded subjects.
namespace ClipboardImport {

// Applies every block through Document::apply, so each value is saved at
// once, and returns the problems met, in the order met, a data file that could
// not be saved among them. Within one subject the n-th block for a trialcode
// goes to the n-th story with it. Pasted values are made single-line first.
// The journal records the changes with origin (a paste in the window, an
// import by the command line).
QStringList apply(const QString &text, Document &document,
                  ChangeOrigin origin = ChangeOrigin::Paste);

// The message that sums up a paste with these warnings.
QString resultMessage(const QStringList &warnings);

} // namespace ClipboardImport
