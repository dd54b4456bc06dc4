/*
 * Ties a completer to the response editor by hand, since the completer only filters and shows the
 * list. After each handled key, followTyping() asks typedCode() whether the cursor stands in a
 * code and opens, narrows or hides the list. Choosing an entry leads to insertCompletion(), which
 * asks typedCode() again for the text to replace. setScheme() has to supply the codes first; until
 * then the list stays hidden.
 */
#include "gui/coding/codecompleter.h"

#include "core/coding/codescheme.h"
#include "gui/coding/readablecolor.h"
#include "gui/coding/responseedit.h"

#include <QAbstractItemView>
#include <QColor>
#include <QCompleter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The code as it is typed after the code start; the list narrows on it.
constexpr int typedRole = Qt::UserRole;
// The whole text that inserting the code types.
constexpr int insertedRole = Qt::UserRole + 1;

} // namespace

CodeCompleter::CodeCompleter(ResponseEdit *editor)
    : QObject(editor)
    , m_editor(editor)
    , m_completer(new QCompleter(this))
    , m_codes(new QStandardItemModel(this))
{
    m_completer->setModel(m_codes);
    // The prefix is matched against the code without its start, while the list displays the full
    // text.
    m_completer->setCompletionRole(typedRole);
    m_completer->setCaseSensitivity(Qt::CaseSensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setWidget(editor);
    m_completer->popup()->setObjectName(QStringLiteral("codeCompletion"));
    connect(editor, &ResponseEdit::keyHandled, this, &CodeCompleter::followTyping);
    // The overload with the index is needed, because the inserted text is read from the entry's
    // own role.
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            &CodeCompleter::insertCompletion);
}

void CodeCompleter::setScheme(const CodeScheme &scheme)
{
    m_completer->popup()->hide();
    m_codes->clear();
    m_codeStart = scheme.codeStart();
    if (m_codeStart.isEmpty())
        return;
    for (const LegalCode &code : scheme.codes()) {
        // A code that does not begin with the code start could not be reached by typing it.
        if (!code.text.startsWith(m_codeStart))
            continue;
        auto *item = new QStandardItem(code.text);
        item->setData(code.text.mid(m_codeStart.size()), typedRole);
        item->setData(code.text, insertedRole);
        item->setForeground(
            ReadableColor::on(QColor(scheme.groupColor(code.group)),
                              m_completer->popup()->palette().color(QPalette::Base)));
        m_codes->appendRow(item);
    }
}

// Walks back from the cursor over letters and digits and requires the code start right before
// them. With the start "$" and "went $ab" before the cursor, the walk goes from 8 to 6, the first
// 6 characters end with "$", and typed becomes "ab". Directly after the start, typed is empty and
// the result still true, which offers all codes in the list.
bool CodeCompleter::typedCode(QString &typed) const
{
    const QTextCursor cursor = m_editor->textCursor();
    if (m_codeStart.isEmpty() || cursor.hasSelection())
        return false;
    const QString before = cursor.block().text().left(cursor.positionInBlock());
    int start = before.size();
    while (start > 0 && before.at(start - 1).isLetterOrNumber())
        --start;
    if (!QStringView(before).left(start).endsWith(m_codeStart))
        return false;
    typed = before.mid(start);
    return true;
}

void CodeCompleter::followTyping()
{
    QAbstractItemView *popup = m_completer->popup();
    QString typed;
    if (m_codes->rowCount() == 0 || !typedCode(typed)) {
        popup->hide();
        return;
    }
    m_completer->setCompletionPrefix(typed);
    if (m_completer->completionCount() == 0) {
        popup->hide();
        return;
    }
    QRect place = m_editor->cursorRect();
    // The list takes its width from this rectangle, and the cursor's own is too narrow to read a
    // code in.
    place.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width());
    m_completer->complete(place);
    // Selects the first match, not the first code of the scheme, so that Enter takes it without an
    // arrow key.
    popup->setCurrentIndex(m_completer->completionModel()->index(0, 0));
}

// The code start and the letters typed become the whole code, in one edit.
void CodeCompleter::insertCompletion(const QModelIndex &index)
{
    QString typed;
    if (!typedCode(typed))
        return;
    QTextCursor cursor = m_editor->textCursor();
    // Selects the start and the typed letters, 1 + 2 = 3 characters for "$ab", which insertText()
    // then replaces.
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor,
                        int(m_codeStart.size() + typed.size()));
    cursor.insertText(index.data(insertedRole).toString());
    // textCursor() gave a copy, so the editor's cursor has to be set behind the inserted code.
    m_editor->setTextCursor(cursor);
}
