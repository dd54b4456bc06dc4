#pragma once

#include "core/data/filesetloader.h"
#include "gui/subjects/fileparsejob.h"
#include "gui/subjects/infodatamodel.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>

class DataModel;

// How data files come into the subject list: while they are dragged over it
// they are checked, and the feedback row says what the check found; on the
// drop, or when opened, they are read on worker threads, the feedback row
// shows how far, and the list's model takes them in. The list shows the
// feedback while there is some, and reports the outcomes.
class SubjectLoader : public QObject
{
    Q_OBJECT

public:
    explicit SubjectLoader(DataModel *subjects, QObject *parent = nullptr);

    // The feedback row: its message and progress.
    const InfoDataModel *feedback() const { return &m_feedback; }
    bool isShowingFeedback() const { return m_showingFeedback; }
    bool isLoading() const;

    // A drag entered with urls to check, or with none to load.
    void checkDrag(const QList<QUrl> &urls);
    void refuseDrag();
    // The drag left, or ended without urls: the list shows the subjects again.
    void endDrag();
    // Loads the urls (the dragged ones read again only where they changed
    // since the drag's check); ignored while a load runs.
    void load(const QList<QUrl> &urls);
    // Files read from now on have their stories under this row filter.
    void setStoryFilter(const StoryFilter &stories);
    // Where the files read from now on report their saves and find their history.
    void setLoadContext(const LoadContext &context);
    // Stops the running load; nothing of it is loaded.
    void cancel();

signals:
    // The list is to show the feedback row in place of the subjects, now.
    void feedbackShown();
    void feedbackHidden();
    void loadingStarted();
    // After the model took the files, each url's outcome in the order given.
    void loaded(const QList<FileSetLoader::Outcome> &outcomes);
    // After a cancelled load, every url with the reason "Loading was cancelled.".
    void cancelled(const QList<FileSetLoader::Outcome> &outcomes);

private:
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

    void showFeedback();
    void hideFeedback();
    static QStringList localPaths(const QList<QUrl> &urls);
    // The canonical paths of the files whose subjects are in the list.
    QSet<QString> loadedFiles() const;
    void parseFinished();
    QString checkDraggedFiles();
    void finishLoading();

    DataModel *m_subjects;
    InfoDataModel m_feedback;
    bool m_showingFeedback = false;
    FileParseJob m_parse;
    Stage m_stage = Stage::Idle;
    // The locations of the drag or load, in their order.
    QList<QUrl> m_urls;
};
