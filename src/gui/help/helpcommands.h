#pragma once

#include "gui/help/sampletrial.h"

#include <QCoreApplication>
#include <QPointer>

#include <functional>

class DataView;
class QAction;
class QWidget;
class UserGuideDialog;

// The Help menu: the user guide beside the window, the sample data to try,
// and the About boxes.
class HelpCommands
{
    // Its texts are the main window's own.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    struct Actions
    {
        QAction *userGuide;
        QAction *trySampleData;
        QAction *aboutQuillmar;
        QAction *aboutQt;
    };

    // The sample is opened in view; codesApplied runs when the settings took
    // the sample's codes.
    HelpCommands(QWidget *window, DataView *view, const Actions &actions,
                 std::function<void()> codesApplied);

    // Whether the path is in the copy of the sample data, which is neither a
    // recent file nor part of the session.
    bool isSampleCopy(const QString &path) const { return m_sample.isCopy(path); }

private:
    void showUserGuide();
    void trySampleData();
    void aboutQuillmar();

    QWidget *m_window;
    DataView *m_view;
    SampleTrial m_sample;
    QPointer<UserGuideDialog> m_userGuide;
};
