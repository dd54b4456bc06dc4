#include "gui/history/journalkeyfilter.h"

#include "gui/coding/codingsession.h"
#include "gui/coding/responseedit.h"

#include <QKeyEvent>
#include <QTextDocument>

#include <algorithm>

namespace {

bool leavesToJournal(const ResponseEdit *editor, const QKeyEvent *event)
{
    const bool undo = event->matches(QKeySequence::Undo);
    const bool redo =
        QKeySequence(event->keyCombination()) == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) ||
        event->matches(QKeySequence::Redo);
    return (undo && !editor->document()->isUndoAvailable()) ||
           (redo && !editor->document()->isRedoAvailable());
}

} // namespace

JournalKeyFilter::JournalKeyFilter(CodingSession *session, const QList<ResponseEdit *> &editors,
                                   QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_editors(editors)
{
    for (ResponseEdit *editor : editors) {
        watch(editor);
        watch(editor->viewport());
    }
}

void JournalKeyFilter::watch(QObject *object)
{
    object->installEventFilter(this);
}

bool JournalKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const auto editor = std::find(m_editors.cbegin(), m_editors.cend(), watched);
    const bool inEditor = editor != m_editors.cend();
    // Left to the editor, the key would do nothing once its own history is
    // used up.
    if (event->type() == QEvent::ShortcutOverride && inEditor &&
        leavesToJournal(*editor, static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress)
        m_session->endTypingBurst();
    if (inEditor && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            m_session->endTypingBurst();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
