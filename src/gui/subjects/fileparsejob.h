#pragma once

#include "core/data/loadcontext.h"
#include "core/data/storyfilter.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <optional>

class DatParser;

// Reads and parses data files on worker threads, so that the window stays
// responsive however large they are. A file parsed before is parsed again
// only when it changed on disk since.
class FileParseJob : public QObject
{
    Q_OBJECT

public:
    using ParsedFile = QSharedPointer<DatParser>;

    explicit FileParseJob(QObject *parent = nullptr);
    // Waits for every run's workers, also those of runs cancelled: each
    // closes the journals it opened, and none may still use Qt when the
    // program ends.
    ~FileParseJob() override;

    // Starts parsing paths, in place of any run still going. previous holds,
    // at the same places, files parsed before or nulls; it may be empty.
    void start(const QStringList &paths, const QList<ParsedFile> &previous = {});
    // The same for loading them: the workers also read the recent changes of
    // each file's change journal, except for the files in loadedFiles (by
    // canonical path), whose journals the window uses.
    void startLoading(const QStringList &paths, const QList<ParsedFile> &previous,
                      const QSet<QString> &loadedFiles);
    // The row filter of the runs started from now on.
    void setStoryFilter(const StoryFilter &stories) { m_stories = stories; }
    // What the files of the runs started from now on report their saves to
    // and find their history through; it outlives this job.
    void setLoadContext(const LoadContext &context) { m_context = context; }
    // Stops the run; finished() does not come for it.
    void cancel();

    bool isRunning() const;
    // Of the last run that finished, in the order of its paths.
    const QStringList &paths() const { return m_paths; }
    const QList<ParsedFile> &results() const { return m_results; }

signals:
    void progressChanged(int done, int total);
    void finished();

private:
    struct Task
    {
        QString path;
        ParsedFile previous;
    };
    void run(const QStringList &paths, const QList<ParsedFile> &previous,
             const std::optional<QSet<QString>> &journalsBut);

    // The workers of every run, so that the job can wait for them all.
    QThreadPool m_pool;
    // Once set, the workers left start no journal work.
    std::atomic<bool> m_ending = false;
    StoryFilter m_stories = StoryFilter::defaults();
    LoadContext m_context;
    QFutureWatcher<ParsedFile> m_watcher;
    QStringList m_paths;
    QList<ParsedFile> m_results;
};
