#pragma once

#include <QCoreApplication>

class CodingSession;
class QStatusBar;
class ResponseEdit;

// The response editor under the guard of the participant's words: an edit
// the session refuses is taken back at once, the cursor where it was, and the
// status bar says why, as it says when the words could not be compared. A
// code begun straight after a word gets a blank before it.
class ProtectedResponse
{
    // Its texts are the main window's own.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    ProtectedResponse(ResponseEdit *editor, QStatusBar *statusBar, CodingSession *session);

    // Whether the editor's last edit was refused and taken back.
    bool refusesEdit();

private:
    void tell(const QString &text);

    ResponseEdit *m_editor;
    QStatusBar *m_statusBar;
    CodingSession *m_session;
};
