/*
 * Routes Undo and Redo either to the session's journalled history or, where that is off, to the
 * editor with the focus, and keeps the actions' state and texts in step with whichever serves. The
 * session reports back by signals: undoChanged refreshes the actions, while stepLost and
 * stepOverridden end in a box that explains why nothing was done. The story history takes the
 * selected story's journal entries and current texts into a modal dialog, whose restore request
 * goes back to the session.
 */
#include "gui/history/historycommands.h"

#include "core/data/datafile.h"
#include "core/data/subjectfile.h"
#include "core/history/changejournal.h"
#include "core/history/filejournal.h"
#include "core/settings/appconstants.h"
#include "core/settings/fieldnames.h"
#include "gui/coding/codingsession.h"
#include "gui/coding/responseedit.h"
#include "gui/history/storyhistorydialog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>

HistoryCommands::HistoryCommands(QWidget *window, CodingSession *session, const Actions &actions,
                                 const QList<ResponseEdit *> &editors)
    : m_window(window)
    , m_session(session)
    , m_actions(actions)
    , m_editors(editors)
{
    actions.undo->setShortcuts(QKeySequence::Undo);
    // Both usual Redo keys are set by hand, so that each works whatever the platform's standard
    // one is.
    actions.redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (ResponseEdit *editor : editors) {
        editor->setUndoRedoEnabled(false);
        // These two signals matter while the history is off: the actions then mirror the editor's
        // own undo stack, which changes without the session's knowledge.
        QObject::connect(editor, &QTextEdit::undoAvailable, window, [this] { updateActions(); });
        QObject::connect(editor, &QTextEdit::redoAvailable, window, [this] { updateActions(); });
    }
    QObject::connect(actions.undo, &QAction::triggered, window, [this] { undo(); });
    QObject::connect(actions.redo, &QAction::triggered, window, [this] { redo(); });
    QObject::connect(actions.storyHistory, &QAction::triggered, window,
                     [this] { openStoryHistory(); });
    QObject::connect(session, &CodingSession::undoChanged, window, [this] { updateActions(); });
    QObject::connect(session, &CodingSession::stepLost, window,
                     [this](const UndoHistory::Step &step) { reportLostStep(step); });
    QObject::connect(session, &CodingSession::stepOverridden, window,
                     [this](const UndoHistory::Step &step, ChangeOrigin origin) {
                         offerHistoryForChangedStory(step, origin);
                     });
    // No signal has come yet, so the first state of the actions is set by hand.
    updateActions();
}

QString HistoryCommands::stepDescription(const UndoHistory::Step &step) const
{
    const HistoryEntry &entry = step.entry;
    QString description =
        tr("%1 of %2 (subject %3)").arg(entry.field, entry.story.trialcode, entry.story.subject);
    // A step that an earlier run of the program recorded is marked, since the scorer may not
    // remember making it.
    if (m_session->isFromEarlierRun(step))
        description += tr(", previous session");
    return description;
}

ResponseEdit *HistoryCommands::focusedEditor() const
{
    // Null when the focus is elsewhere; undo() and redo() then do nothing, and updateActions()
    // disables both actions.
    for (ResponseEdit *editor : m_editors) {
        if (editor->hasFocus())
            return editor;
    }
    return nullptr;
}

void HistoryCommands::undo()
{
    // The same test decides in updateActions(), so that the enabled action and the step it takes
    // belong to the same history.
    if (m_session->keepsHistory())
        m_session->undo();
    else if (ResponseEdit *editor = focusedEditor())
        editor->undo();
}

void HistoryCommands::redo()
{
    if (m_session->keepsHistory())
        m_session->redo();
    else if (ResponseEdit *editor = focusedEditor())
        editor->redo();
}

void HistoryCommands::updateActions()
{
    // Without a working history, the editors' own undo is all there is; it
    // is dropped once the history works, so that no change is undone twice.
    const bool history = m_session->keepsHistory();
    for (ResponseEdit *editor : m_editors) {
        // Equal values are the wrong state: with the history working (true), an editor whose undo
        // is on (true) must have it turned off. Editors already right are left alone, as turning
        // undo off also empties their stack.
        if (editor->isUndoRedoEnabled() == history)
            editor->setUndoRedoEnabled(!history);
    }
    if (!history) {
        const ResponseEdit *editor = focusedEditor();
        m_actions.undo->setEnabled(editor && editor->document()->isUndoAvailable());
        m_actions.redo->setEnabled(editor && editor->document()->isRedoAvailable());
        m_actions.undo->setText(tr("&Undo"));
        m_actions.redo->setText(tr("&Redo"));
        return;
    }
    // Both are optional: empty means that there is no step in that direction, and the text then
    // stays without a description.
    const auto undo = m_session->nextUndo();
    const auto redo = m_session->nextRedo();
    // A change the journal has not reported yet can be undone too, although nextUndo() may have no
    // step to describe for it. Undo is then enabled under its plain name.
    m_actions.undo->setEnabled(undo || m_session->hasUnreportedChange());
    m_actions.redo->setEnabled(redo.has_value());
    m_actions.undo->setText(undo ? tr("&Undo %1").arg(stepDescription(*undo)) : tr("&Undo"));
    m_actions.redo->setText(redo ? tr("&Redo %1").arg(stepDescription(*redo)) : tr("&Redo"));
}

void HistoryCommands::reportLostStep(const UndoHistory::Step &step)
{
    // The step's own key and file path name the story, since it can no longer be looked up among
    // the subjects.
    QMessageBox::information(m_window, AppConstants::programName,
                             tr("The story %1 of subject %2 in %3 is no longer in the "
                                "subject list.")
                                 .arg(step.entry.story.trialcode, step.entry.story.subject,
                                      QDir::toNativeSeparators(step.filePath)));
}

void HistoryCommands::offerHistoryForChangedStory(const UndoHistory::Step &step,
                                                  ChangeOrigin origin)
{
    const HistoryEntry &entry = step.entry;
    const QString story = tr("The %1 of story %2 of subject %3 in %4")
                              .arg(entry.field, entry.story.trialcode, entry.story.subject,
                                   QFileInfo(step.filePath).fileName());
    QMessageBox box(m_window);
    box.setWindowTitle(AppConstants::programName);
    box.setIcon(QMessageBox::Information);
    // The text holds names from the data file; as plain text, characters such as < in them are
    // shown and not read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(origin == ChangeOrigin::Undo
                    ? tr("%1 was changed since, by another program or another Quillmar. Undo "
                         "would overwrite that change, so nothing was changed.")
                          .arg(story)
                    : tr("%1 was changed since, by another program or another Quillmar. Redo "
                         "would overwrite that change, so nothing was changed.")
                          .arg(story));
    box.setInformativeText(tr("The story history shows every version and can restore any of "
                              "them."));
    QPushButton *history = box.addButton(tr("Story history…"), QMessageBox::AcceptRole);
    history->setObjectName(QStringLiteral("storyHistoryButton"));
    // Escape and the window's close button count as Close, so that only a press of the history
    // button, or Enter on it as the default, leads on.
    box.setEscapeButton(box.addButton(QMessageBox::Close));
    box.setDefaultButton(history);
    box.exec();
    if (box.clickedButton() == history)
        openStoryHistory();
}

void HistoryCommands::openStoryHistory()
{
    openStoryHistoryOn(false);
}

void HistoryCommands::showWordChanges()
{
    openStoryHistoryOn(true);
}

void HistoryCommands::openStoryHistoryOn(bool original)
{
    const SubjectFile *subject = m_session->subject();
    const int story = m_session->selectedStory();
    // Without a subject, a selected story or a data file there is nothing to show, and the call
    // ends without a box.
    if (!subject || story < 0 || !subject->dataFile)
        return;
    ChangeJournal *journal = FileJournal::of(*subject->dataFile);
    const StoryKey key = subject->storyKey(story);
    // A file without a journal gives an empty list; the dialog opens all the same.
    const QList<HistoryEntry> entries = journal ? journal->entriesOf(key) : QList<HistoryEntry>();
    QHash<QString, QString> current;
    // A field with several entries is inserted again with the same value, so the map ends with one
    // current text per field.
    for (const HistoryEntry &entry : entries)
        current.insert(entry.field, subject->value(story, entry.field));
    // Response and note are present even when no entry names them.
    current.insert(FieldNames::response, subject->value(story, FieldNames::response));
    current.insert(FieldNames::note, subject->value(story, FieldNames::note));
    // The number needs an arg() of its own. The last call then fills the lowest places left, %3
    // and %4.
    const QString title = tr("Story %1 (%2) of subject %3 in %4")
                              .arg(key.trialcode)
                              .arg(key.occurrence)
                              .arg(key.subject, QFileInfo(subject->filePath).fileName());
    // The words changed since the original: the first version of the response.
    int shown = -1;
    // Takes the first response entry and stops: for the fields note, response, response, shown
    // becomes 1. Without original, or without such an entry, it stays -1 and the dialog chooses
    // its last entry.
    for (int i = 0; original && shown < 0 && i < entries.size(); ++i) {
        if (entries.at(i).field == FieldNames::response)
            shown = i;
    }
    StoryHistoryDialog dialog(title, entries, current, shown, m_window);
    CodingSession *session = m_session;
    // The story's index is captured as it was on opening, so a restore goes to the story the
    // dialog shows. The connection ends with the dialog, which lives on the stack.
    QObject::connect(&dialog, &StoryHistoryDialog::restoreRequested, session,
                     [session, story](const QString &field, const QString &text) {
                         session->restore(story, field, text);
                     });
    dialog.exec();
}
