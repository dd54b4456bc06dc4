#pragma once

#include <QCoreApplication>
#include <QIcon>

#include <array>

class CodingSession;
class QListWidget;

// The items of the story list, one per story of the session's subject, with
// the mark of each: seen, seen with a note, words changed, or words changed
// with a note.
class StoryListItems
{
    // Its texts are the main window's own.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    StoryListItems(QListWidget *list, const CodingSession *session);

    // The session's stories into the emptied list, none current.
    void fill();
    void updateMarks();

private:
    QListWidget *m_list;
    const CodingSession *m_session;
    // Loaded once: seen, seen with a note, words changed, both.
    const std::array<QIcon, 4> m_icons;
};
