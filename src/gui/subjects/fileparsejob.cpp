#include "gui/subjects/fileparsejob.h"

#include "core/data/datparser.h"
#include "core/history/undohistory.h"

#include <QtConcurrent/QtConcurrentMap>

#include <condition_variable>
#include <memory>
#include <mutex>

// A connection to a journal belongs to the thread that opened it, and Qt
// SQL tears down whatever is left when the application ends, while workers
// may still be at it: each worker closes what it opened before its task
// ends, and the job waits for those tasks.
struct FileParseJob::JournalWork
{
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    bool stopped = false;
};

FileParseJob::FileParseJob(QObject *parent)
    : QObject(parent)
    , m_journalWork(std::make_shared<JournalWork>())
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

// A file that a worker is still parsing is dropped when it is done; the
// worker refers to nothing of this job.
FileParseJob::~FileParseJob()
{
    cancel();
    std::unique_lock<std::mutex> lock(m_journalWork->mutex);
    m_journalWork->stopped = true;
    m_journalWork->idle.wait(lock, [this] { return m_journalWork->running == 0; });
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
    const StoryFilter stories = StoryFilter::current();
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
    const std::shared_ptr<JournalWork> work = m_journalWork;
    m_watcher.setFuture(QtConcurrent::mapped(
        tasks, [stories, journals, openJournals, work](const Task &task) -> ParsedFile {
            ParsedFile parsed = task.previous && task.previous->isCurrent()
                                    ? task.previous
                                    : ParsedFile(new DatParser(task.path, stories));
            if (!openJournals)
                return parsed;
            bool claimed = false;
            {
                const std::lock_guard<std::mutex> lock(journals->mutex);
                const QString file = parsed->canonicalPath();
                claimed = !file.isEmpty() && !journals->claimed.contains(file);
                journals->claimed.insert(file);
            }
            if (!claimed)
                return parsed;
            {
                const std::lock_guard<std::mutex> lock(work->mutex);
                if (work->stopped)
                    return parsed;
                ++work->running;
            }
            // Closes the journal again on this thread.
            parsed->openJournal(UndoHistory::replayedChanges);
            {
                const std::lock_guard<std::mutex> lock(work->mutex);
                --work->running;
            }
            work->idle.notify_all();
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
