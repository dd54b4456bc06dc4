#pragma once

#include "core/data/changeorigin.h"
#include "core/history/undohistory.h"

#include <QCoreApplication>
#include <QList>

class CodingSession;
class QAction;
class QWidget;
class ResponseEdit;

// The Edit menu's Undo, Redo and Story history. In the editors their own undo
// goes first while they have one; then Undo and Redo step through the
// journals of the loaded files, across stories.
class HistoryCommands
{
    // Its texts are the main window's own.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    struct Actions
    {
        QAction *undo;
        QAction *redo;
        QAction *storyHistory;
    };

    // The boxes and the dialog open over window.
    HistoryCommands(QWidget *window, CodingSession *session, const Actions &actions,
                    const QList<ResponseEdit *> &editors);

    // The actions' texts name the step they take.
    void updateActions();
    void openStoryHistory();

private:
    void undo();
    void redo();
    ResponseEdit *focusedEditorWithUndo(bool redo) const;
    QString stepDescription(const UndoHistory::Step &step) const;
    void reportLostStep(const UndoHistory::Step &step);
    void offerHistoryForChangedStory(const UndoHistory::Step &step, ChangeOrigin origin);

    QWidget *m_window;
    CodingSession *m_session;
    Actions m_actions;
    QList<ResponseEdit *> m_editors;
};
