#include "gui/subjects/fileparsejob.h"

#include "core/data/datparser.h"

#include <QtConcurrent/QtConcurrentMap>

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

// A file that a worker is still parsing is dropped when it is done; the
// worker refers to nothing of this job.
FileParseJob::~FileParseJob()
{
    cancel();
}

void FileParseJob::start(const QStringList &paths, const QList<ParsedFile> &previous)
{
    cancel();
    m_paths = paths;
    m_results.clear();
    QList<Task> tasks;
    tasks.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i)
        tasks.append({paths.at(i), previous.value(i)});
    m_watcher.setFuture(QtConcurrent::mapped(tasks, [](const Task &task) -> ParsedFile {
        if (task.previous && task.previous->isCurrent())
            return task.previous;
        return ParsedFile(new DatParser(task.path));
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
