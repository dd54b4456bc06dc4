/*
 * Sits in front of the watched widgets as an event filter. Undo and Redo keys in an editor are
 * taken out of the event stream and sent to the session while its history works; cursor keys and
 * clicks only end the typing burst and then go on to their widget.
 */
#include "gui/history/journalkeyfilter.h"

#include "gui/coding/codingsession.h"
#include "gui/coding/responseedit.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

bool isRedo(const QKeyEvent *event)
{
    // The platform's standard Redo may be another key, so Ctrl+Shift+Z is compared as well.
    return event->matches(QKeySequence::Redo) ||
           QKeySequence(event->keyCombination()) == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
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
        // A text editor receives keys itself but mouse presses through its viewport, so both are
        // watched.
        watch(editor->viewport());
    }
}

void JournalKeyFilter::watch(QObject *object)
{
    object->installEventFilter(this);
}

bool JournalKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Viewports and widgets added by watch() are not found here, so for them only clicks count.
    const auto editor = std::find(m_editors.cbegin(), m_editors.cend(), watched);
    const bool inEditor = editor != m_editors.cend();
    // The editors keep no undo of their own while the history works. The key
    // undoes here rather than through the Edit menu's action, which stays
    // disabled until the journal reports the first change of a file.
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (inEditor && key && m_session->keepsHistory()) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const bool undo = keyEvent->matches(QKeySequence::Undo);
        if (undo || isRedo(keyEvent)) {
            // Qt sends ShortcutOverride before the key press. Accepting it keeps the menu's
            // shortcut from taking the key, which then arrives as KeyPress; stepping only there
            // makes one press one step.
            if (event->type() == QEvent::ShortcutOverride)
                event->accept();
            else if (undo)
                m_session->undo();
            else
                m_session->redo();
            return true;
        }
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
