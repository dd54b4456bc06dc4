#pragma once

#include "core/coding/settingssnapshot.h"
#include "core/coding/storylabels.h"
#include "core/data/changeorigin.h"
#include "core/data/matchdeadline.h"
#include "core/data/storykey.h"
#include "core/data/subjecthandle.h"
#include "core/history/undohistory.h"
#include "gui/coding/changedwords.h"

#include <QList>
#include <QModelIndexList>
#include <QObject>
#include <QPair>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class DataModel;
class HistoryStatus;
class PatternSearcher;
class QItemSelectionModel;
class SubjectFile;
class SubjectSearchFilter;

// The coding of one subject at a time, without a widget: which subject and
// story are current, the way to the next story or subject among those the
// search shows, Undo and Redo across stories, and the guard of the
// participant's words. The window shows it: it fills the story list when
// told, and makes the subject or story current that the session asks for;
// what the scorer selects comes back through selectSubjects() and showStory().
class CodingSession : public QObject
{
    Q_OBJECT

public:
    enum class Search
    {
        NextStory,
        PreviousStory,
        NextNote,
        PreviousNote
    };
    // What the guard makes of an edit of the shown response.
    enum class WordEdit
    {
        Kept,
        // It would change the participant's words: the response stays as it was.
        Refused,
        // The words could not be compared in time; the edit is kept.
        NotChecked
    };

    // The story list's selection tells the current story row and whether a
    // story is selected; the searcher is shared by every match of the window.
    // Every entry that the journals reporting to history record is a step to undo.
    CodingSession(DataModel *subjects, const SubjectSearchFilter *shown,
                  QItemSelectionModel *storySelection, std::shared_ptr<PatternSearcher> searcher,
                  HistoryStatus &history, QObject *parent = nullptr);
    ~CodingSession() override;

    // The settings it goes by until the next ones.
    void setSettings(const SettingsSnapshot &settings);
    // Whether to mark the subject being left as scored; no when unset.
    void setScoredQuestion(std::function<bool(const SubjectFile &)> ask);
    // Whether a search that ran off the end starts again from the other end;
    // no when unset.
    void setSearchAgainQuestion(std::function<bool(Search)> ask);

    // The current subject, for reading now; null while none is. Owned by
    // the subject model's document, which makes every change.
    const SubjectFile *subject() const;
    // The current subject's stories as the story list shows them.
    const QList<StoryLabels::Label> &stories() const { return m_stories; }
    // The story of a row of the list, or -1.
    int storyAt(int row) const;
    // The story of the list's current row while a story is selected, else -1.
    int selectedStory() const;
    bool isStorySelected() const;
    int currentStoryRow() const;

    // The subject list's selection changed; its first subject becomes
    // current, after the question about the subject left.
    void selectSubjects(const QModelIndexList &selected);
    // A list of one row makes its subject current without a question; false
    // for the placeholder row, which makes none.
    bool takeOnlySubject();
    // The row filter or the order changed: the story list is filled anew.
    void listStories();
    // The search hid the current subject, or shows it again: its stories
    // leave the story list, or come back.
    void followSearch();
    // The story of the row comes into view: false when the row has none.
    bool showStory(int row);
    // The shown story's field takes the editor's text.
    void writeShownStory(const QString &field, const QString &text, const ChangeCause &cause);
    void endTypingBurst() const;

    // From the first selected subject row (-1 for none), as the list shows them.
    void search(Search search, int selectedRow);
    void stepSubject(int step, int selectedRow);
    // False when no other shown subject is unscored.
    bool goToNextUnscoredSubject(int selectedRow);
    // False when the story is no longer in the list.
    bool goToStory(const QString &filePath, const QString &subjectId, int story);
    // False when there is nothing to mark.
    bool markScored();

    // The participant's words guard, for the shown story.
    WordEdit checkResponseEdit(const QString &after) const;
    // Where the guard puts a blank when the edit typed the code syntax's
    // start straight after a word ("boxer=" becomes "boxer ="), keeping the
    // word apart from the code; -1 for none.
    int blankBeforeCode(const QString &after) const;
    bool wordChangesAllowed() const;
    void allowWordChanges(bool allowed);
    bool wordsChangedAt(int row) const { return m_changedWords.at(row); }
    // The code settings changed: the words are compared anew.
    void compareWordsAgain();
    void updateWordsChanged(int row);

    // Undo and Redo over the journals of the loaded files.
    std::optional<UndoHistory::Step> nextUndo() const { return m_undo.nextUndo(); }
    std::optional<UndoHistory::Step> nextRedo() const { return m_undo.nextRedo(); }
    bool isFromEarlierRun(const UndoHistory::Step &step) const;
    // Whether the current subject's file has a change that its journal's
    // worker has yet to report: undo() takes it in first.
    bool hasUnreportedChange() const;
    // Whether Undo goes through the journal of the current subject's file:
    // where it has none, or one that is off and holds no step, the editors
    // keep an undo of their own.
    bool keepsHistory() const;
    void undo();
    void redo();
    // What the journal of the current subject's file recorded on its worker
    // comes into the undo history now.
    void takeInRecordedChanges();
    // Files joining the list bring the changes of earlier runs that Undo can
    // reach; files leaving it take theirs away.
    void followLoadedFiles();
    // The story history restores an earlier text of the shown story.
    void restore(int story, const QString &field, const QString &text);

    MatchDeadline deadline() const;

signals:
    // The list is to make this row of the subject model current, alone.
    void subjectRequested(int row);
    // The story list is to show stories() anew, with no row current.
    void storiesListed();
    // The story list is to make this row current.
    void storyRequested(int row);
    // The coding page is to come into view.
    void storyWanted();
    // A value of the shown story changed without the editors: show it again.
    void storyChanged();
    // The story list's marks changed.
    void storyMarksChanged();
    // The subject row's mark of changed words changed.
    void subjectWordsChanged();
    void undoChanged();
    // The step's story is no longer in the list; the step is dropped.
    void stepLost(const UndoHistory::Step &step);
    // The step's field was changed since by another program; the step is dropped.
    void stepOverridden(const UndoHistory::Step &step, ChangeOrigin origin);
    // The participant's words could not be compared with the original in time.
    void wordsNotCompared();

private:
    void recordEntry(const QString &filePath, const HistoryEntry &entry);
    // The journal of a file started on its worker.
    void journalStarted(const QString &filePath);

    struct Position
    {
        int subjectRow;
        int storyRow;
    };

    // Every value the session changes goes through here.
    void change(SubjectHandle subject, int story, const QString &field, const QString &value,
                const ChangeCause &cause);
    void leaveSubject();
    void makeSubjectCurrent(int subjectRow);
    void showStoryRow(int storyRow);
    std::optional<Position> find(Search search, Position from) const;
    bool isSearchable(int subjectRow) const;
    const SubjectFile *subjectAt(int subjectRow) const;
    int subjectRowOf(const QString &filePath, const QString &subjectId) const;
    int rowOfStory(int story) const;
    int subjectRows() const;
    void applyStep(const UndoHistory::Step &step, const QString &held, const QString &value,
                   const ChangeCause &cause);
    int showJournalledStory(const QString &filePath, const StoryKey &key);
    void loadOriginals();
    void tell(const ChangedWords::Outcome &outcome);
    QPair<QString, StoryKey> shownStoryKey() const;

    DataModel *m_subjects;
    SettingsSnapshot m_settings;
    const SubjectSearchFilter *m_shown;
    QItemSelectionModel *m_storySelection;
    std::shared_ptr<PatternSearcher> m_searcher;
    std::function<bool(const SubjectFile &)> m_askScored;
    std::function<bool(Search)> m_askSearchAgain;

    SubjectHandle m_subject;
    // Whether the search hides the current subject, whose stories are not listed then.
    bool m_hidden = false;
    QList<StoryLabels::Label> m_stories;

    HistoryStatus &m_history;
    UndoHistory m_undo;
    QSet<QString> m_followedFiles;

    // Per story row of the current subject.
    ChangedWords m_changedWords;
    // Stories the scorer allowed to change the participant's words in.
    QSet<QPair<QString, StoryKey>> m_unlockedStories;
};
