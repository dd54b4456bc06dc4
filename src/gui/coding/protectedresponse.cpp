/*
 * Judges an edit that is already in the editor: a blank is set before a new code first, then the
 * session compares the resulting text, and a refusal puts the subject's stored value back.
 * refusesEdit() therefore has to run before the edit is written to the subject. Notices about
 * failed comparisons also arrive through the session's signal.
 */
#include "gui/coding/protectedresponse.h"

#include "core/data/matchdeadline.h"
#include "core/data/subjectfile.h"
#include "core/settings/fieldnames.h"
#include "gui/coding/codingsession.h"
#include "gui/coding/responseedit.h"

#include <QSignalBlocker>
#include <QStatusBar>
#include <QTextCursor>

namespace {

// In milliseconds.
constexpr int noticeTimeout = 10000;

} // namespace

ProtectedResponse::ProtectedResponse(ResponseEdit *editor, QStatusBar *statusBar,
                                     CodingSession *session)
    : m_editor(editor)
    , m_statusBar(statusBar)
    , m_session(session)
{
    // The status bar is the context, so the connection ends with it; the lambda uses this object,
    // which has to live as long.
    QObject::connect(session, &CodingSession::wordsNotCompared, statusBar, [this] {
        tell(tr("The participant's words could not be compared with the original: matching the "
                "codes took longer than %1 s.")
                 .arg(MatchDeadline::limitSeconds(MatchDeadline::windowLimit().ms)));
    });
}

void ProtectedResponse::tell(const QString &text)
{
    m_statusBar->showMessage(text, noticeTimeout);
}

bool ProtectedResponse::refusesEdit()
{
    if (const int blank = m_session->blankBeforeCode(m_editor->storedText()); blank >= 0) {
        // Keeps the editor from announcing the blank as a further edit.
        const QSignalBlocker blocker(m_editor);
        QTextCursor cursor = m_editor->textCursor();
        const int position = cursor.position();
        cursor.setPosition(blank);
        cursor.insertText(QStringLiteral(" "));
        // A cursor at or behind the blank moves along with the text: in "boxer=" with the cursor
        // at 6, the blank goes in at 5 and the cursor to 7.
        cursor.setPosition(position + (position >= blank ? 1 : 0));
        m_editor->setTextCursor(cursor);
    }
    const QString after = m_editor->storedText();
    switch (m_session->checkResponseEdit(after)) {
    case CodingSession::WordEdit::Kept:
        return false;
    case CodingSession::WordEdit::NotChecked:
        tell(tr("The participant's text could not be checked: matching the codes took longer "
                "than %1 s. The edit was kept.")
                 .arg(MatchDeadline::limitSeconds(MatchDeadline::windowLimit().ms)));
        return false;
    case CodingSession::WordEdit::Refused:
        break;
    }
    const QString before =
        m_session->subject()->value(m_session->selectedStory(), FieldNames::response);
    // Taken before setPlainText(), which sends the cursor to the start. A letter typed at 5 leaves
    // the cursor at 6 and the text one longer, so it returns to 5.
    const int position = m_editor->textCursor().position() - int(after.size() - before.size());
    {
        const QSignalBlocker blocker(m_editor);
        m_editor->setPlainText(before);
        QTextCursor cursor = m_editor->textCursor();
        cursor.setPosition(qBound(0, position, int(before.size())));
        m_editor->setTextCursor(cursor);
    }
    tell(tr("The participant's text is protected: that edit would change the participant's "
            "words and was undone. Edit › Allow editing the participant's text (Ctrl+Shift+E) "
            "lifts this for the story."));
    return true;
}
