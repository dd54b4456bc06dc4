#include "gui/coding/responseedit.h"

#include "core/data/fieldtext.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

void ResponseEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        event->ignore();
        return;
    default:
        break;
    }

    // Some platforms send Shift+Tab with a tab as its text, which QTextEdit
    // would insert; such keys go on without their text.
    const QString text = event->text();
    if (std::none_of(text.cbegin(), text.cend(), FieldText::breaksLine)) {
        QTextEdit::keyPressEvent(event);
        if (event->isAccepted())
            emit keyHandled();
        return;
    }
    QKeyEvent withoutText(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                          event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                          event->isAutoRepeat(), event->count(), event->device());
    QTextEdit::keyPressEvent(&withoutText);
    event->setAccepted(withoutText.isAccepted());
}

void ResponseEdit::insertCode(const QString &code)
{
    QTextCursor cursor = textCursor();
    const int position = cursor.selectionStart();
    const bool needsBlank = position > 0 && !document()->characterAt(position - 1).isSpace();
    cursor.insertText(needsBlank ? QLatin1Char(' ') + code : code);
    setTextCursor(cursor);
    ensureCursorVisible();
}

// Inserted as one edit at the cursor, so the text changes once per paste and
// never holds a line break, not even for a moment. The source is always taken
// as plain text: QTextEdit would otherwise read Markdown, turning a pasted
// "**x**" into "x".
void ResponseEdit::insertFromMimeData(const QMimeData *source)
{
    const QString text = FieldText::singleLine(source->text());
    if (text.isEmpty())
        return;
    m_pasted = true;
    insertPlainText(text);
    m_pasted = false;
    ensureCursorVisible();
}

ChangeOrigin ResponseEdit::editOrigin() const
{
    return m_pasted ? ChangeOrigin::Paste : ChangeOrigin::Typing;
}

QString ResponseEdit::storedText() const
{
    return FieldText::singleLine(document()->toRawText());
}
