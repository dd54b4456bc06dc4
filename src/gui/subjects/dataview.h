#pragma once

#include "core/data/filesetloader.h"
#include "core/data/savestatus.h"
#include "core/history/historystatus.h"
#include "core/history/journalattacher.h"
#include "gui/subjects/infodataviewdelegate.h"

#include <QList>
#include <QListView>
#include <QModelIndexList>
#include <QPair>

class SettingsSnapshot;

class DataModel;
class QShortcut;
class FileLauncher;
class SubjectFile;
class SubjectLoader;
class SubjectSearchFilter;

// The subject list. Data files enter the program by being dropped here: while
// they hover over the list its loader checks them and the list shows the
// outcome in place of the subjects; on the drop the loader loads them and the
// list reports what could not be used.
class DataView : public QListView
{
    Q_OBJECT

public:
    explicit DataView(QWidget *parent = nullptr);
    ~DataView() override;

    // Where the saves of the files loaded here report, and their journals.
    SaveStatus &saveStatus() { return m_saveStatus; }
    HistoryStatus &historyStatus() { return m_historyStatus; }

    // The list's own model, also while a drag shows the feedback row instead.
    DataModel *dataModel() const { return m_dataModel; }
    // The feedback row shown in place of the subjects while files are
    // dragged or loaded, and whether it is shown.
    const QAbstractItemModel *feedback() const;
    bool isShowingFeedback() const;

    // The settings of the subjects loaded and to be loaded.
    void setSettings(const SettingsSnapshot &settings);
    void updateSelectionMode();
    void applyFilter(const QString &text);
    bool isFiltering() const { return !filterText.trimmed().isEmpty(); }
    // The subjects that hold the search text.
    int shownSubjectCount() const;
    // The subjects the search shows, over dataModel()'s rows.
    SubjectSearchFilter *shownSubjects() const { return m_shown; }
    // Removes the selected subjects from the list; their files stay as they are.
    void removeSelectedSubjects();

    // Loads the files at paths with the checks and reports of a drop: the
    // files that are not writable, then the files that were refused, each in
    // a message box. The files are read on worker threads while the list shows
    // the progress; loadingFinished() tells each file's outcome. Ignored while
    // another load runs.
    void openFiles(const QStringList &paths);
    bool isLoading() const;
    // Stops the running load; nothing of it is loaded.
    void cancelLoading();

    // Where the context menu hands files to the desktop; not owned.
    void setFileLauncher(FileLauncher *launcher) { m_launcher = launcher; }

public slots:
    void ShowContextMenu(const QPoint &pos);

signals:
    void selectionChangedSignal(QModelIndexList selected);
    // After the files of a drop or of openFiles() were loaded and reported,
    // in the order they were given; after a cancelled load, every file with
    // the reason "Loading was cancelled.".
    void loadingFinished(const QList<FileSetLoader::Outcome> &outcomes);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;

private:
    // The codes of the context menu's entries.
    enum MenuAction
    {
        ShowInFileManager = 0,
        OpenFiles = 1,
        SetUnscored = 2,
        ClearNotes = 3,
        DeleteFiles = 4,
        SetScored = 5,
    };

    void perform(MenuAction action);
    bool confirm(const QString &question);
    void deleteSelectedFiles();
    void removeSubjects(const QModelIndexList &indexes);
    // The selected rows that hold a subject, with their records.
    QList<QPair<QModelIndex, const SubjectFile *>> selectedSubjects() const;

    void hideFilteredRows();
    void showFeedback();
    void finishLoading(const QList<FileSetLoader::Outcome> &outcomes);
    void reportOutcomes(const QList<FileSetLoader::Outcome> &outcomes);
    void reselectLastSubject();
    int visibleRowNear(int row) const;

    InfoDataViewDelegate infoDelegate;
    // The window's: every file loaded reports to these until it goes, also
    // from the workers that read and save it.
    SaveStatus m_saveStatus;
    HistoryStatus m_historyStatus;
    JournalAttacher m_journals;
    DataModel *m_dataModel;
    SubjectSearchFilter *m_shown;
    SubjectLoader *m_loader;
    QString filterText;
    FileLauncher *m_launcher;
    QShortcut *m_cancelShortcut;
};
