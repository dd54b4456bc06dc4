#pragma once

#include "core/data/changeorigin.h"

#include <QTextEdit>

// The editor of a response or a note. A data file has no escaping, so the text
// is kept on one line: Enter, Return and Tab are refused (they go on to the
// parent widgets), and pasted or dropped text arrives as plain text with its
// line breaks and tabs turned into blanks.
class ResponseEdit : public QTextEdit
{
    Q_OBJECT

public:
    using QTextEdit::QTextEdit;

    // Types code at the cursor as one edit, after a blank unless white space
    // or the start of the text is before the cursor.
    void insertCode(const QString &code);
    // Paste while a paste or a drop changes the text, else Typing.
    ChangeOrigin editOrigin() const;
    // The text as the data file stores it. The raw text keeps no-break
    // spaces, which the plain text turns into blanks; whatever could still
    // break the data file's row becomes a blank.
    QString storedText() const;

signals:
    // After a key press the editor took, typing or deleting text or moving the cursor.
    void keyHandled();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    bool m_pasted = false;
};
