#pragma once

#include "core/data/filesetloader.h"
#include "gui/subjects/fileparsejob.h"
#include "gui/subjects/infodatamodel.h"
#include "gui/subjects/infodataviewdelegate.h"

#include <QList>
#include <QListView>
#include <QModelIndexList>
#include <QPair>
#include <QSet>
#include <QUrl>

#include <vector>

class SettingsSnapshot;

class DataModel;
class QShortcut;
class FileLauncher;
class SubjectFile;

// The subject list. Data files enter the program by being dropped here: while
// they hover over the list it checks them and shows the outcome in place of
// the subjects; on the drop it loads them and reports what could not be used.
class DataView : public QListView
{
    Q_OBJECT

public:
    explicit DataView(QWidget *parent = nullptr);

    // The list's own model, also while a drag shows the feedback row instead.
    DataModel *dataModel() const { return m_dataModel; }

    // The settings of the subjects loaded and to be loaded.
    void setSettings(const SettingsSnapshot &settings);
    void updateSelectionMode();
    void applyFilter(const QString &text);
    bool isFiltering() const { return !filterText.trimmed().isEmpty(); }
    // The subjects that the search filter lets through.
    int shownSubjectCount() const;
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
    QList<QPair<QModelIndex, SubjectFile *>> selectedSubjects() const;

    void showDragFeedback();
    void showSubjects();
    void setModelAndDelegate(QAbstractItemModel *model, QAbstractItemDelegate *delegate);
    using ParsedFile = FileParseJob::ParsedFile;
    // What the parse job is doing for the list.
    enum class Stage
    {
        Idle,
        CheckingDrag,
        // Dropped while the drag's check still ran.
        WaitingForDragCheck,
        Loading,
    };

    static QStringList localPaths(const QList<QUrl> &urls);
    // The canonical paths of the files whose subjects are in the list.
    QSet<QString> loadedFiles() const;
    void forgetMatches();
    void parseFinished();
    QString checkDraggedFiles();
    void loadFiles(const QList<QUrl> &urls);
    void finishLoading();
    void reportOutcomes(const QList<FileSetLoader::Outcome> &outcomes);
    void reselectLastSubject();
    int visibleRowNear(int row) const;

    InfoDataModel infoModel;
    InfoDataViewDelegate infoDelegate;
    DataModel *m_dataModel;
    QAbstractItemDelegate *savedDelegate = nullptr;
    QAbstractItemModel *savedModel = nullptr;
    QString filterText;
    // The rows that held m_matchedText, in row order; empty once it may be stale.
    std::vector<bool> m_matchingRows;
    QString m_matchedText;
    FileLauncher *m_launcher;
    QShortcut *m_cancelShortcut;
    FileParseJob m_parse;
    Stage m_stage = Stage::Idle;
    // The locations of the drag or load, in their order.
    QList<QUrl> m_urls;
};
