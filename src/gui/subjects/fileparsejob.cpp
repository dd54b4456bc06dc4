#include "gui/subjects/fileparsejob.h"

#include "core/data/datparser.h"
#include "core/history/undohistory.h"

#include <QtConcurrent/QtConcurrentMap>

#include <memory>
#include <mutex>

FileParseJob::FileParseJob(QObject *parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcherBase::progressValueChanged, this,
            [this](int done) { emit progressChanged(done, m_watcher.progressMaximum()); });
    connect(&m_watcher, &QFutureWatcherBase::finished, this, [this] {
        if (m_watcher.isCanceled())
            return;
        m_results = m_watcher.future().results();
        emit finished();
    });
}

// A connection to a journal belongs to the thread that opened it, and Qt
// SQL tears down what is left when the application ends: a worker of a run
// cancelled, not waited for then, may still be at it. A file that a worker
// is still parsing is dropped when it is done.
FileParseJob::~FileParseJob()
{
    m_ending = true;
    cancel();
    m_pool.waitForDone();
}

void FileParseJob::start(const QStringList &paths, const QList<ParsedFile> &previous)
{
    run(paths, previous, std::nullopt);
}

void FileParseJob::startLoading(const QStringList &paths, const QList<ParsedFile> &previous,
                                const QSet<QString> &loadedFiles)
{
    run(paths, previous, loadedFiles);
}

void FileParseJob::run(const QStringList &paths, const QList<ParsedFile> &previous,
                       const std::optional<QSet<QString>> &journalsBut)
{
    cancel();
    m_paths = paths;
    m_results.clear();
    QList<Task> tasks;
    tasks.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i)
        tasks.append({paths.at(i), previous.value(i)});
    const StoryFilter stories = m_stories;
    const LoadContext context = m_context;
    // A file named twice (or through a link) has one journal, read and
    // checked against its file by one worker only: the window keeps one of
    // the files.
    struct Journals
    {
        std::mutex mutex;
        QSet<QString> claimed;
    };
    const auto journals = std::make_shared<Journals>();
    if (journalsBut)
        journals->claimed = *journalsBut;
    const bool openJournals = journalsBut.has_value();
    const std::atomic<bool> *ending = &m_ending;
    m_watcher.setFuture(QtConcurrent::mapped(
        &m_pool, tasks,
        [stories, context, journals, openJournals, ending](const Task &task) -> ParsedFile {
            ParsedFile parsed = task.previous && task.previous->isCurrent()
                                    ? task.previous
                                    : ParsedFile(new DatParser(task.path, stories, context));
            parsed->findStories();
            if (!openJournals)
                return parsed;
            bool claimed = false;
            {
                const std::lock_guard<std::mutex> lock(journals->mutex);
                const QString file = parsed->canonicalPath();
                claimed = !file.isEmpty() && !journals->claimed.contains(file);
                journals->claimed.insert(file);
            }
            if (!claimed || *ending)
                return parsed;
            // Closes the journal again on this thread.
            parsed->openJournal(UndoHistory::replayedChanges);
            return parsed;
        }));
}

void FileParseJob::cancel()
{
    // Not waited for: the file being parsed when the run stops may take long.
    m_watcher.cancel();
}

bool FileParseJob::isRunning() const
{
    return m_watcher.isRunning();
}
