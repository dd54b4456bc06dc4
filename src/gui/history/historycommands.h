#pragma once

#include "core/data/changeorigin.h"
#include "core/history/undohistory.h"

#include <QCoreApplication>
#include <QList>

class CodingSession;
class QAction;
class QWidget;
class ResponseEdit;

// The Edit menu's Undo, Redo and Story history. Undo and Redo step through the
// journals of the loaded files, across stories, one journal entry per press;
// the editors keep no undo of their own, which would take back part of a step
// or, journalled as typing, give a later Undo the change back. Only where the
// current file's history is off do the editors' own undo serve instead.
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

    // The boxes and the dialog open over window; the editors' own undo is
    // turned off while the history works.
    HistoryCommands(QWidget *window, CodingSession *session, const Actions &actions,
                    const QList<ResponseEdit *> &editors);

    // The actions' texts name the step they take.
    void updateActions();
    void openStoryHistory();
    // The story history open on the response's original, against the
    // response as it is.
    void showWordChanges();

private:
    void openStoryHistoryOn(bool original);
    ResponseEdit *focusedEditor() const;
    void undo();
    void redo();
    QString stepDescription(const UndoHistory::Step &step) const;
    void reportLostStep(const UndoHistory::Step &step);
    void offerHistoryForChangedStory(const UndoHistory::Step &step, ChangeOrigin origin);

    QWidget *m_window;
    CodingSession *m_session;
    Actions m_actions;
    QList<ResponseEdit *> m_editors;
};
