/*
 * Takes dropped or opened urls through one parse job, with m_stage deciding what a finished run
 * leads to. A drag check parses without journals and leaves its results in the job; a drop of the
 * same urls hands them back to a second run that reads journals too. parseFinished() then reports
 * a check, starts the load that waited for one, or passes the parsed files to the model. Only
 * local urls reach the job, so its results are matched to m_urls again by position.
 */
#include "gui/subjects/subjectloader.h"

#include "core/data/datafile.h"
#include "core/data/datparser.h"
#include "core/data/subjectfile.h"
#include "gui/subjects/datamodel.h"

#include <QFileInfo>

SubjectLoader::SubjectLoader(DataModel *subjects, QObject *parent)
    : QObject(parent)
    , m_subjects(subjects)
{
    connect(&m_parse, &FileParseJob::finished, this, &SubjectLoader::parseFinished);
    connect(&m_parse, &FileParseJob::progressChanged, this, [this](int done, int total) {
        // The progress of a drag check is not shown, but once a drop waits for that check, the
        // rest of it is.
        if (isLoading())
            m_feedback.setProgress(done, total);
    });
}

bool SubjectLoader::isLoading() const
{
    return m_stage == Stage::WaitingForDragCheck || m_stage == Stage::Loading;
}

void SubjectLoader::showFeedback()
{
    if (m_showingFeedback)
        return;
    m_showingFeedback = true;
    emit feedbackShown();
}

void SubjectLoader::hideFeedback()
{
    if (!m_showingFeedback)
        return;
    m_showingFeedback = false;
    emit feedbackHidden();
}

void SubjectLoader::refuseDrag()
{
    m_feedback.setMessage(tr("you can only drop local files here!"));
    showFeedback();
}

// Reading many large files takes a moment: the list says so while the workers read.
void SubjectLoader::checkDrag(const QList<QUrl> &urls)
{
    m_feedback.setMessage(tr("checking files.."));
    m_feedback.setProgress(0, -1);
    showFeedback();
    m_stage = Stage::CheckingDrag;
    m_urls = urls;
    // A file being saved is read once its save has ended.
    m_subjects->finishSaves();
    m_parse.start(localPaths(m_urls));
}

void SubjectLoader::endDrag()
{
    if (isLoading())
        return;
    // Going idle also gives up a finished check, so a later load() of the same urls parses them
    // anew.
    m_parse.cancel();
    m_stage = Stage::Idle;
    hideFeedback();
}

// Files the drag read are read again only where they changed since; a drag
// check still running is waited for.
void SubjectLoader::load(const QList<QUrl> &urls)
{
    if (isLoading())
        return;
    // The job matches earlier results to paths by position, so they are reused only for the same
    // urls in the same order.
    const bool sameAsDrag = m_stage == Stage::CheckingDrag && urls == m_urls;
    m_urls = urls;
    m_feedback.setMessage(tr("loading files.. (Esc cancels)"));
    m_feedback.setProgress(0, int(urls.size()));
    showFeedback();
    emit loadingStarted();
    if (sameAsDrag && m_parse.isRunning()) {
        m_stage = Stage::WaitingForDragCheck;
        return;
    }
    m_stage = Stage::Loading;
    m_subjects->finishSaves();
    m_parse.startLoading(localPaths(urls), sameAsDrag ? m_parse.results() : QList<ParsedFile>(),
                         loadedFiles());
}

void SubjectLoader::cancel()
{
    if (!isLoading())
        return;
    m_parse.cancel();
    // The job sends no finished() for a cancelled run, so the stage and the feedback are reset
    // here.
    m_stage = Stage::Idle;
    m_feedback.setProgress(0, -1);
    hideFeedback();
    QList<FileSetLoader::Outcome> outcomes;
    for (const QUrl &url : std::as_const(m_urls)) {
        FileSetLoader::Outcome outcome;
        if (url.isLocalFile())
            outcome.path = QFileInfo(url.toLocalFile()).absoluteFilePath();
        else
            outcome = FileSetLoader::notLocal(url);
        // Replaces any reason notLocal() gave, so that all urls report the cancel.
        outcome.reason = tr("Loading was cancelled.");
        outcomes.append(outcome);
    }
    emit cancelled(outcomes);
}

QStringList SubjectLoader::localPaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        // Other urls leave no gap: for a local, a remote and a local url the list has two paths,
        // and index 1 belongs to the third url. Code that walks m_urls beside the results must
        // step on only at local urls.
        if (url.isLocalFile())
            paths.append(QFileInfo(url.toLocalFile()).absoluteFilePath());
    }
    return paths;
}

QSet<QString> SubjectLoader::loadedFiles() const
{
    QSet<QString> files;
    for (const SubjectFile &subject : std::as_const(m_subjects->subjects())) {
        if (subject.dataFile)
            files.insert(subject.dataFile->canonicalPath());
    }
    return files;
}

void SubjectLoader::parseFinished()
{
    switch (m_stage) {
    case Stage::Idle:
        return;
    case Stage::CheckingDrag:
        // The stage stays CheckingDrag, so that a drop can still reuse the results.
        m_feedback.setProgress(0, -1);
        m_feedback.setMessage(checkDraggedFiles());
        return;
    case Stage::WaitingForDragCheck:
        m_stage = Stage::Loading;
        // Files that are still current are kept as parsed; this run adds the journal reading that
        // the check left out.
        m_parse.startLoading(m_parse.paths(), m_parse.results(), loadedFiles());
        return;
    case Stage::Loading:
        finishLoading();
        return;
    }
}

void SubjectLoader::setStoryFilter(const StoryFilter &stories)
{
    m_parse.setStoryFilter(stories);
}

void SubjectLoader::setLoadContext(const LoadContext &context)
{
    m_parse.setLoadContext(context);
}

QString SubjectLoader::checkDraggedFiles()
{
    QString problems;
    // Files earlier in the same drag count as loaded, as they will be on the drop.
    // A copy of the map shares its entries as long as nothing is added.
    SubjectMap loaded = m_subjects->subjects();
    FileSetLoader checker(loaded);
    auto parsed = m_parse.results().cbegin();
    for (const QUrl &url : std::as_const(m_urls)) {
        const FileSetLoader::Outcome outcome =
            url.isLocalFile() ? checker.check(**parsed++) : FileSetLoader::notLocal(url);
        if (!outcome.isLoaded())
            problems += outcome.shownName() + QLatin1Char('\n') + outcome.reason;
    }
    if (problems.isEmpty())
        return tr("All files understood!");
    return tr("WARNING: \n The following files will not be loaded: \n") + problems;
}

void SubjectLoader::finishLoading()
{
    // Idle before the model and the signals run, so isLoading() is already false for whoever they
    // call.
    m_stage = Stage::Idle;
    // The loop below needs one outcome per parsed file, in the order of the results.
    const QList<FileSetLoader::Outcome> loaded = m_subjects->load(m_parse.results());
    QList<FileSetLoader::Outcome> outcomes;
    auto next = loaded.cbegin();
    for (const QUrl &url : std::as_const(m_urls))
        outcomes.append(url.isLocalFile() ? *next++ : FileSetLoader::notLocal(url));
    m_feedback.setProgress(0, -1);
    hideFeedback();
    m_subjects->announceAllRowsChanged();
    // The local list named loaded hides the signal, hence the explicit this.
    emit this->loaded(outcomes);
}
