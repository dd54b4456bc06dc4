#pragma once

#include "core/coding/codescheme.h"
#include "core/coding/settingssnapshot.h"
#include "core/data/filesetloader.h"
#include "core/data/matchdeadline.h"
#include "core/history/changeorigin.h"
#include "core/history/storykey.h"
#include "core/history/undohistory.h"

#include <QIcon>
#include <QMainWindow>
#include <QModelIndexList>
#include <QPointer>
#include <QSet>

#include <array>
#include <memory>

class CodeCompleter;
class ExportCommands;
class Highlighter;
class QAbstractButton;
class QLabel;
class QListWidgetItem;
class QScrollArea;
class QTemporaryDir;
class UserGuideDialog;
class QTextEdit;
class ResponseEdit;
class StoryOriginals;
class SubjectFile;

namespace Ui {
class MainWindow;
}

// The program's only window: the subject list on the left, the coding and the
// export pages on the right. It keeps the subject being coded in step with the
// list's selection and writes every edit of a story straight into its data file.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The size, place, state and tab of the last session, fitted to the
    // screen the window opens on.
    void restoreWindowState();
    // The files named on the command line; without any, the files of the last
    // session when the settings ask for them.
    void openAtStart(const QStringList &commandLineFiles);

signals:
    // The scorer chose another language in the settings.
    void languageChosen(const QString &language);

protected:
    // Keeps the window and the loaded files for the next start.
    void closeEvent(QCloseEvent *event) override;
    // The window keeps to its screen when its layout changes; in the editors
    // their own undo goes first while they have one, and the keys that move
    // the cursor end the typing burst of the journal.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The texts set here rather than in the form follow a change of language.
    void changeEvent(QEvent *event) override;

private slots:
    // Connected by object name when the form is built.
    void on_settingsButton_clicked();
    void on_dataView_selectionChangedSignal(const QModelIndexList &selected);
    void on_listWidget_currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void on_responseEdit_textChanged();
    void on_noteEdit_textChanged();
    void on_toolButtonNoteNext_clicked();
    void on_toolButtonNotePrev_clicked();
    void on_toolButtonSeenNext_clicked();
    void on_toolButtonSeenPrev_clicked();
    void on_buttonCopyToClipboard_clicked();
    void on_buttonCopyAllToClipboard_clicked();
    void on_buttonPasteFromClipboard_clicked();
    void on_buttonExportAll_clicked();
    void on_buttonExportSome_clicked();
    void on_buttonExportAllTable_clicked();
    void on_buttonExportSomeTable_clicked();
    void on_buttonExportScores_clicked();
    void on_searchEdit_textEdited(const QString &text);
    void on_actionCompareScorers_triggered();
    void on_actionSettings_triggered();
    void on_actionNextSubject_triggered();
    void on_actionPreviousSubject_triggered();
    void on_actionNextUnscoredSubject_triggered();
    void on_actionMarkScored_triggered();
    void on_actionFocusSearch_triggered();
    void on_actionOpenDataFiles_triggered();
    void on_actionQuit_triggered();
    void on_actionUserGuide_triggered();
    void on_actionTrySampleData_triggered();
    void on_actionAboutQuillmar_triggered();
    void on_actionAboutQt_triggered();
    // Files loaded in any way become the most recent ones.
    void on_dataView_loadingFinished(const QList<FileSetLoader::Outcome> &outcomes);
    void on_actionUndo_triggered();
    void on_actionRedo_triggered();
    void on_actionStoryHistory_triggered();
    void on_actionAllowEditingParticipantText_toggled(bool allowed);
    void on_buttonShowChanges_clicked();

private:
    // A place in the searches: a row of the subject list and a row of the
    // story list as it is filled for that subject.
    struct SearchPosition
    {
        int subjectRow;
        int storyRow;
    };
    using Search = bool (MainWindow::*)(SearchPosition from);
    enum class SearchDirection
    {
        Forward,
        Backward
    };

    // Connected explicitly. As plain functions they stay out of the connection
    // by name, which would find no child to connect them to.
    void on_dataView_currentItemDeleted();
    void subjectsChanged();

    void addClickShortcut(Qt::Key key, QAbstractButton *button);
    void rehighlightResponse();
    void applyCodeSettings();
    void applySettings(const SettingsSnapshot &next);
    void countOtherStories();
    void updateCodeInfo();
    void updateScoredFigure();
    void stepSubject(int step);

    void leaveSubject();
    bool askToMarkScored(const SubjectFile &subject);
    void refreshStoryList();
    void showStory(const QListWidgetItem *item);
    void showCurrentStoryAgain();
    int storyOfItem(const QListWidgetItem *item) const;
    int selectedStory() const;
    void writeBack(ResponseEdit *editor, const QString &field);
    void updateStoryInfo();
    void updateStoryIcons();

    void search(Search search, SearchDirection direction, const QString &question);
    bool findNextStory(SearchPosition from);
    bool findPreviousStory(SearchPosition from);
    bool findNextNote(SearchPosition from);
    bool findPreviousNote(SearchPosition from);
    SearchPosition searchStart(SearchDirection direction) const;
    SearchPosition homePosition() const;
    bool isSearchable(int subjectRow) const;
    SubjectFile *subjectAt(int subjectRow) const;
    void makeSubjectCurrent(int subjectRow);
    void showStoryRow(int storyRow);

    void updateSubjectsTitle(int subjects);
    void reopenLastSession();
    // False when the scorer keeps the window open for stories not saved.
    bool mayCloseWithUnsavedStories();
    bool isSampleCopy(const QString &path) const;
    void offerSampleCodes();
    void placeContentInScrollArea();
    void limitMinimumSizeToScreen();
    void fitToScreen();

    QStringList loadedFilePaths() const;
    void showStoryOfFile(const QString &filePath, const QString &subjectId, int story);
    int subjectRowOf(const QString &filePath, const QString &subjectId) const;
    int storyRowOf(int story) const;

    std::unique_ptr<Ui::MainWindow> ui;
    // Owned by the subject list's model; null while no subject is active.
    SubjectFile *currentSubject = nullptr;
    // Shared by every match of the window, so that a search given up on holds
    // the window up once, not at every story.
    std::shared_ptr<PatternSearcher> patternSearcher = std::make_shared<PatternSearcher>();
    Highlighter *highlighter = nullptr;
    CodeCompleter *codeCompleter = nullptr;
    // Every setting the window and what it hands work to read, taken when
    // the settings change.
    SettingsSnapshot settings = SettingsSnapshot::fromSettings();
    CodeScheme codeScheme = settings.codeScheme();
    // Per code of the scheme: its count in the listed stories of the current
    // subject other than the shown one.
    QList<int> otherStoriesCounts;
    // Why the other stories are not counted; empty when they are.
    QString otherStoriesStopped;
    QLabel *scoredFigure = nullptr;
    QScrollArea *contentScrollArea = nullptr;
    std::unique_ptr<ExportCommands> exports;
    // The copy of the sample data opened last; removed when the program ends.
    std::unique_ptr<QTemporaryDir> sampleFolder;
    QPointer<UserGuideDialog> userGuide;

    // Undo and redo over the journals of the loaded files.
    void followLoadedFiles();
    void updateUndoActions();
    ResponseEdit *focusedEditorWithUndo(bool redo) const;
    // Applies value where the field still holds held; otherwise says so and
    // offers the story's history.
    void applyJournalStep(const UndoHistory::Step &step, const QString &held, const QString &value,
                          const ChangeCause &cause);
    void offerHistoryForChangedStory(const UndoHistory::Step &step, ChangeOrigin origin);
    // Shows the story of the key in the file; its story index, or -1.
    int showJournalledStory(const QString &filePath, const StoryKey &key);
    QString stepDescription(const UndoHistory::Step &step) const;

    // The story list's icons, loaded once: seen, seen with a note, words changed.
    const std::array<QIcon, 3> storyIcons;
    UndoHistory undoHistory;
    QSet<QString> followedFiles;

    // The participant's words guard.
    void loadSubjectOriginals();

    void markChangedWords(int storyRow);
    void showSubjectWordsChanged();
    MatchDeadline windowDeadline() const;
    static QString wordsNotComparedMessage();
    bool refuseWordChange();
    QPair<QString, StoryKey> shownStoryKey() const;

    // The originals of the current subject's stories.
    std::unique_ptr<StoryOriginals> subjectOriginals;
    // Per story row, whether its participant's words differ from the original.
    QList<bool> changedWordsOfRows;
    // Stories the scorer allowed to change the participant's words in.
    QSet<QPair<QString, StoryKey>> unlockedStories;
};
