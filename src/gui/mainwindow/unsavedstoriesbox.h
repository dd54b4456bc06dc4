#pragma once

#include "core/data/document.h"

#include <QCoreApplication>

class QStatusBar;
class QWidget;
class UnsavedStories;

// The question before closing while stories failed to save: after failed
// saves the scorer's text is only in the window.
class UnsavedStoriesBox
{
    // Its texts are the main window's own.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    // False when the scorer keeps the window open: to save the stories
    // again, or after copying them, which the status bar says. Copying leaves
    // the window open too: on some desktops the clipboard's text goes with
    // the program that put it there.
    static bool allowsClosing(QWidget *parent, QStatusBar *statusBar, Document &document);

private:
    enum class Answer
    {
        KeepTrying,
        CopyToClipboard,
        QuitAnyway
    };

    static Answer ask(QWidget *parent, const UnsavedStories &unsaved);
};
