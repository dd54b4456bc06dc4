#pragma once

#include "core/coding/settingssnapshot.h"

#include <QMainWindow>
#include <QModelIndexList>

#include <memory>

class CodingAids;
class CodingSession;
class ExportCommands;
class FileCommands;
class HelpCommands;
class HistoryCommands;
class PatternSearcher;
class QAbstractButton;
class QAction;
class QLabel;
class ProtectedResponse;
class ScreenFitter;
class StoryListItems;

namespace Ui {
class MainWindow;
}

// The program's only window: the subject list on the left, the coding and the
// export pages on the right. It shows the coding session: the session keeps
// the subject being coded and writes every edit of a story into its data file.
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
    // The texts set here rather than in the form follow a change of language.
    void changeEvent(QEvent *event) override;

private:
    void connectActions();
    void connectSession();
    void addClickShortcut(Qt::Key key, QAbstractButton *button);
    void addStatusLabels();

    void openSettings();
    // The settings as stored now go to everything that works by them.
    void applyCodeSettings();
    void applySettings(const SettingsSnapshot &next);
    void updateScoredFigure();
    void subjectsChanged();
    void subjectSelectionChanged(const QModelIndexList &selected);
    int selectedSubjectRow() const;

    void fillStoryList();
    void showStory(int row);
    void showCurrentStoryAgain();
    void keepCaretInResponse();
    void responseEdited();
    void noteEdited();
    void updateStoryInfo();

    void nextUnscoredSubject();
    void markScored();
    void focusSearch();
    void searchEdited(const QString &text);
    void updateSubjectsTitle(int subjects);

    void compareScorers();
    void showStoryOfFile(const QString &filePath, const QString &subjectId, int story);

    std::unique_ptr<Ui::MainWindow> ui;
    // Every setting the window and what it hands work to read, taken when
    // the settings change.
    SettingsSnapshot settings = SettingsSnapshot::fromSettings();
    ScreenFitter *screenFitter = nullptr;
    // A size the scorer left at the last close, which the first subjects
    // to arrive do not change.
    bool sizeRestored = false;
    // Shared by every match of the window, so that a search given up on holds
    // the window up once, not at every story.
    std::shared_ptr<PatternSearcher> patternSearcher;
    CodingSession *session = nullptr;
    std::unique_ptr<CodingAids> aids;
    std::unique_ptr<StoryListItems> storyItems;
    std::unique_ptr<HistoryCommands> history;
    QLabel *scoredFigure = nullptr;
    std::unique_ptr<ExportCommands> exports;
    std::unique_ptr<HelpCommands> help;
    std::unique_ptr<FileCommands> files;
    std::unique_ptr<ProtectedResponse> protectedResponse;
};
