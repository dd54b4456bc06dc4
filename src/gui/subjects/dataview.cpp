#include "gui/subjects/dataview.h"

#include "core/data/datafile.h"
#include "core/data/datparser.h"
#include "core/data/savestatus.h"
#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "core/settings/fieldnames.h"
#include "core/settings/settingskeys.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataviewdelegate.h"
#include "gui/subjects/filedeleter.h"
#include "gui/subjects/filelauncher.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QShortcut>

#include <algorithm>

namespace {

constexpr int shortListLength = 15;
constexpr int longListLength = 20;
// More rows than a screen can show.
constexpr qsizetype largeSelectionRows = 200;
const QString entryMarker = QStringLiteral("   -> ");
const QString reasonIndent(10, QLatin1Char(' '));

// Long file lists are cut so that their box still fits on the screen. ".."
// always stands for entries that were left out.
QStringList shortened(const QStringList &entries)
{
    if (entries.size() <= shortListLength)
        return entries;
    QStringList kept =
        entries.mid(0, entries.size() < longListLength ? shortListLength : longListLength);
    kept.append(QStringLiteral(".."));
    return kept;
}

// The files are only read; a move accepted from a file manager could make it
// delete the originals.
void acceptAsCopy(QDropEvent *event)
{
    if (event->possibleActions().testFlag(Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

// Plain text, searched in the file name as typed, then in the stories.
bool matchesFilter(const SubjectFile &subject, const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    return QFileInfo(subject.filePath).fileName().contains(text, Qt::CaseInsensitive) ||
           subject.anyStoryMatches(text);
}

void showReport(const QString &text)
{
    QMessageBox box;
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace

DataView::DataView(QWidget *parent)
    : QListView(parent)
    , m_dataModel(new DataModel(this))
    , m_launcher(new FileLauncher(this))
    , m_cancelShortcut(
          new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WindowShortcut))
{
    setAcceptDrops(true);
    setModel(m_dataModel);
    setItemDelegate(new DataViewDelegate(this));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &DataView::ShowContextMenu);
    connect(&m_parse, &FileParseJob::finished, this, &DataView::parseFinished);
    connect(m_dataModel, &QAbstractItemModel::modelReset, this, &DataView::forgetMatches);
    connect(m_dataModel, &QAbstractItemModel::dataChanged, this, &DataView::forgetMatches);
    // An edited story goes to be saved: the search must see it anew.
    connect(SaveStatus::instance(), &SaveStatus::saving, this, &DataView::forgetMatches);
    connect(&m_parse, &FileParseJob::progressChanged, this, [this](int done, int total) {
        if (isLoading())
            infoModel.setProgress(done, total);
    });
    // Esc cancels a load wherever the focus is in the window.
    m_cancelShortcut->setEnabled(false);
    connect(m_cancelShortcut, &QShortcut::activated, this, &DataView::cancelLoading);
    updateSelectionMode();
}

void DataView::setSettings(const SettingsSnapshot &settings)
{
    m_parse.setStoryFilter(settings.storyFilter());
    m_dataModel->setSettings(settings);
}

void DataView::updateSelectionMode()
{
    const bool placeholder =
        !model()->index(0, 0).data(DataModel::EmptyHintRole).toString().isEmpty();
    setSelectionMode(placeholder ? QAbstractItemView::NoSelection
                                 : QAbstractItemView::ExtendedSelection);
    setSelectionRectVisible(!placeholder);
}

int DataView::shownSubjectCount() const
{
    return int(std::count_if(
        m_dataModel->subjects().cbegin(), m_dataModel->subjects().cend(),
        [this](const SubjectFile &subject) { return matchesFilter(subject, filterText); }));
}

// Typing on in the search box only narrows the rows: a row that does not
// hold the text searched before cannot hold a text that contains it, so only
// the rows that matched are searched again.
void DataView::applyFilter(const QString &text)
{
    filterText = text;
    // The feedback row of a drag is no subject; the placeholder row has none either.
    if (model() != m_dataModel)
        return;
    const size_t rows = size_t(m_dataModel->subjects().size());
    const bool narrows = m_matchingRows.size() == rows && !m_matchedText.trimmed().isEmpty() &&
                         text.contains(m_matchedText, Qt::CaseInsensitive);
    if (!narrows)
        m_matchingRows.assign(rows, true);
    int row = 0;
    for (const SubjectFile &subject : std::as_const(m_dataModel->subjects())) {
        const size_t at = size_t(row);
        if (m_matchingRows[at])
            m_matchingRows[at] = matchesFilter(subject, text);
        if (isRowHidden(row) == m_matchingRows[at])
            setRowHidden(row, !m_matchingRows[at]);
        ++row;
    }
    m_matchedText = text;
}

// After a change of the rows or of a story's text the next search starts afresh.
void DataView::forgetMatches()
{
    m_matchingRows.clear();
}

void DataView::removeSelectedSubjects()
{
    removeSubjects(selectedIndexes());
}

void DataView::removeSubjects(const QModelIndexList &indexes)
{
    if (indexes.isEmpty())
        return;
    const int firstRow = indexes.first().row();
    m_dataModel->removeSubjects(indexes);
    applyFilter(filterText);
    const int lastRow = m_dataModel->rowCount() - 1;
    setCurrentIndex(m_dataModel->index(visibleRowNear(qMin(firstRow, lastRow)), 0));
}

// The row itself when the filter shows it, else the nearest shown row below,
// else above; the row itself when the filter hides every row.
int DataView::visibleRowNear(int row) const
{
    const int rows = model()->rowCount();
    for (int below = row; below < rows; ++below) {
        if (!isRowHidden(below))
            return below;
    }
    for (int above = row - 1; above >= 0; --above) {
        if (!isRowHidden(above))
            return above;
    }
    return row;
}

void DataView::ShowContextMenu(const QPoint &pos)
{
    QMenu menu;
    const auto addEntry = [&menu](const QString &text, MenuAction code, const QString &icon) {
        QAction *action = icon.isEmpty() ? menu.addAction(text) : menu.addAction(QIcon(icon), text);
        action->setData(code);
    };
    addEntry(tr("Show File Explorer/Finder"), ShowInFileManager, QString());
    addEntry(tr("Open File(s)"), OpenFiles, QString());
    addEntry(FileDeleter::platformHasTrash() ? tr("Move File(s) to Trash")
                                             : tr("Delete File(s) permamently"),
             DeleteFiles, QString());
    menu.addSeparator();
    addEntry(tr("Set \"scored\""), SetScored, QStringLiteral(":/new/Icons/checked.png"));
    addEntry(tr("Set \"unscored\""), SetUnscored, QStringLiteral(":/new/Icons/unchecked.png"));
    addEntry(tr("Clear all notes"), ClearNotes, QStringLiteral(":/new/Icons/note.png"));

    // The position comes in the viewport's coordinates, as for every scroll area.
    const QAction *chosen = menu.exec(viewport()->mapToGlobal(pos));
    if (!chosen)
        return;
    perform(MenuAction(chosen->data().toInt()));
    // The main window shows the selected subject's current state again.
    emit selectionChangedSignal(selectedIndexes());
}

void DataView::perform(MenuAction action)
{
    switch (action) {
    case ShowInFileManager:
        for (const auto &[index, subject] : selectedSubjects())
            m_launcher->showInFileManager(subject->filePath);
        break;
    case OpenFiles:
        // The other program gets what was typed so far.
        m_dataModel->finishSaves();
        for (const auto &[index, subject] : selectedSubjects())
            m_launcher->open(subject->filePath);
        break;
    case DeleteFiles:
        deleteSelectedFiles();
        break;
    case SetScored:
        for (const auto &[index, subject] : selectedSubjects()) {
            subject->markScored();
            update(index);
        }
        break;
    case SetUnscored:
        // Written at once, so that the subject is not scored again at the next start.
        for (const auto &[index, subject] : selectedSubjects()) {
            if (subject->fieldIndex(FieldNames::scored) != -1) {
                subject->removeField(FieldNames::scored);
                subject->save();
            }
            update(index);
        }
        break;
    case ClearNotes:
        if (!confirm(tr("Do you really want to permanently delete the notes for the selected "
                        "files?")))
            return;
        for (const auto &[index, subject] : selectedSubjects()) {
            if (subject->fieldIndex(FieldNames::note) != -1) {
                subject->removeField(FieldNames::note);
                subject->save();
            }
            update(index);
        }
        break;
    }
}

// Only the selected subjects leave the list: the others of a deleted file
// stay, as the question said, until the scorer removes them.
void DataView::deleteSelectedFiles()
{
    const QList<QPair<QModelIndex, SubjectFile *>> selected = selectedSubjects();
    QList<FileDeleter::Target> targets;
    QStringList paths;
    for (const auto &[index, subject] : selected) {
        if (paths.contains(subject->filePath))
            continue;
        paths.append(subject->filePath);
        QStringList others;
        for (const SubjectFile &candidate : std::as_const(m_dataModel->subjects())) {
            if (candidate.filePath != subject->filePath)
                continue;
            const bool isSelected =
                std::any_of(selected.cbegin(), selected.cend(),
                            [&candidate](const auto &entry) { return entry.second == &candidate; });
            if (!isSelected)
                others.append(candidate.subjectId);
        }
        targets.append({subject->filePath, others});
    }
    // No save may write a file while it goes to the trash.
    m_dataModel->finishSaves();
    const QStringList gone = FileDeleter(this).deleteFiles(targets);
    QModelIndexList leaving;
    for (const auto &[index, subject] : selected) {
        if (gone.contains(subject->filePath))
            leaving.append(index);
    }
    removeSubjects(leaving);
}

bool DataView::confirm(const QString &question)
{
    return QMessageBox::warning(this, AppConstants::programName, question,
                                QMessageBox::Ok | QMessageBox::Cancel,
                                QMessageBox::Cancel) == QMessageBox::Ok;
}

QList<QPair<QModelIndex, SubjectFile *>> DataView::selectedSubjects() const
{
    QList<QPair<QModelIndex, SubjectFile *>> subjects;
    for (const QModelIndex &index : selectedIndexes()) {
        if (SubjectFile *subject = DataModel::subjectFile(index))
            subjects.append({index, subject});
    }
    return subjects;
}

// The rectangle of every row of a large selection costs far more than
// drawing the visible rows anew; it would also lay out the whole list.
QRegion DataView::visualRegionForSelection(const QItemSelection &selection) const
{
    qsizetype rows = 0;
    for (const QItemSelectionRange &range : selection)
        rows += range.height();
    if (rows > largeSelectionRows)
        return QRegion(viewport()->rect());
    return QListView::visualRegionForSelection(selection);
}

void DataView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QListView::selectionChanged(selected, deselected);
    // A model swap during a drag reports an empty change; the main window
    // keeps its subject then.
    if (!selected.isEmpty() || !deselected.isEmpty())
        emit selectionChangedSignal(selectedIndexes());
}

// The window's Esc shortcut cancels a load; this is for a list that has the
// focus in a window that is not active.
void DataView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && isLoading())
        cancelLoading();
    else
        QListView::keyPressEvent(event);
}

void DataView::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete)
        removeSelectedSubjects();
    else
        QListView::keyReleaseEvent(event);
}

void DataView::dragEnterEvent(QDragEnterEvent *event)
{
    qDebug("dragg enter");
    acceptAsCopy(event);
    if (isLoading())
        return;
    if (!event->mimeData()->hasUrls()) {
        infoModel.setMessage(tr("you can only drop local files here!"));
        showDragFeedback();
        return;
    }
    // Reading many large files takes a moment: say so while the workers read.
    infoModel.setMessage(tr("checking files.."));
    infoModel.setProgress(0, -1);
    showDragFeedback();
    viewport()->repaint();
    m_stage = Stage::CheckingDrag;
    m_urls = event->mimeData()->urls();
    // A file being saved is read once its save has ended.
    m_dataModel->finishSaves();
    m_parse.start(localPaths(m_urls));
}

void DataView::dragMoveEvent(QDragMoveEvent *)
{
    // Whether the drop is welcome was decided on entry.
}

void DataView::dragLeaveEvent(QDragLeaveEvent *event)
{
    qDebug("dragg leave");
    if (!isLoading()) {
        m_parse.cancel();
        m_stage = Stage::Idle;
        showSubjects();
    }
    event->accept();
}

void DataView::dropEvent(QDropEvent *event)
{
    if (isLoading())
        return;
    if (event->mimeData()->hasUrls()) {
        acceptAsCopy(event);
        loadFiles(event->mimeData()->urls());
    } else {
        m_parse.cancel();
        m_stage = Stage::Idle;
        showSubjects();
        updateSelectionMode();
        reselectLastSubject();
    }
}

void DataView::openFiles(const QStringList &paths)
{
    if (isLoading())
        return;
    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    loadFiles(urls);
}

bool DataView::isLoading() const
{
    return m_stage == Stage::WaitingForDragCheck || m_stage == Stage::Loading;
}

void DataView::cancelLoading()
{
    if (!isLoading())
        return;
    m_parse.cancel();
    m_stage = Stage::Idle;
    m_cancelShortcut->setEnabled(false);
    infoModel.setProgress(0, -1);
    showSubjects();
    updateSelectionMode();
    QList<FileSetLoader::Outcome> outcomes;
    for (const QUrl &url : std::as_const(m_urls)) {
        FileSetLoader::Outcome outcome;
        if (url.isLocalFile())
            outcome.path = QFileInfo(url.toLocalFile()).absoluteFilePath();
        else
            outcome = FileSetLoader::notLocal(url);
        outcome.reason = tr("Loading was cancelled.");
        outcomes.append(outcome);
    }
    emit loadingFinished(outcomes);
}

QStringList DataView::localPaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths.append(QFileInfo(url.toLocalFile()).absoluteFilePath());
    }
    return paths;
}

QSet<QString> DataView::loadedFiles() const
{
    QSet<QString> files;
    for (const SubjectFile &subject : std::as_const(m_dataModel->subjects())) {
        if (subject.dataFile)
            files.insert(subject.dataFile->canonicalPath());
    }
    return files;
}

// Files the drag read are read again only where they changed since; a drag
// check still running is waited for.
void DataView::loadFiles(const QList<QUrl> &urls)
{
    const bool sameAsDrag = m_stage == Stage::CheckingDrag && urls == m_urls;
    m_urls = urls;
    infoModel.setMessage(tr("loading files.. (Esc cancels)"));
    infoModel.setProgress(0, int(urls.size()));
    showDragFeedback();
    m_cancelShortcut->setEnabled(true);
    if (sameAsDrag && m_parse.isRunning()) {
        m_stage = Stage::WaitingForDragCheck;
        return;
    }
    m_stage = Stage::Loading;
    m_dataModel->finishSaves();
    m_parse.startLoading(localPaths(urls), sameAsDrag ? m_parse.results() : QList<ParsedFile>(),
                         loadedFiles());
}

void DataView::parseFinished()
{
    switch (m_stage) {
    case Stage::Idle:
        return;
    case Stage::CheckingDrag:
        infoModel.setProgress(0, -1);
        infoModel.setMessage(checkDraggedFiles());
        return;
    case Stage::WaitingForDragCheck:
        m_stage = Stage::Loading;
        m_parse.startLoading(m_parse.paths(), m_parse.results(), loadedFiles());
        return;
    case Stage::Loading:
        finishLoading();
        return;
    }
}

QString DataView::checkDraggedFiles()
{
    QString problems;
    // Files earlier in the same drag count as loaded, as they will be on the drop.
    FileSetLoader checker(m_dataModel->subjects());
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

void DataView::finishLoading()
{
    m_stage = Stage::Idle;
    m_cancelShortcut->setEnabled(false);
    const QList<FileSetLoader::Outcome> loaded = m_dataModel->load(m_parse.results());
    QList<FileSetLoader::Outcome> outcomes;
    auto next = loaded.cbegin();
    for (const QUrl &url : std::as_const(m_urls))
        outcomes.append(url.isLocalFile() ? *next++ : FileSetLoader::notLocal(url));

    infoModel.setProgress(0, -1);
    showSubjects();
    m_dataModel->announceAllRowsChanged();
    viewport()->update();
    reportOutcomes(outcomes);
    updateSelectionMode();
    reselectLastSubject();
    emit loadingFinished(outcomes);
}

void DataView::reportOutcomes(const QList<FileSetLoader::Outcome> &outcomes)
{
    QStringList notWritable;
    QStringList errors;
    for (const FileSetLoader::Outcome &outcome : outcomes) {
        // A location that is no local file is no file to write either: it is
        // reported once, as refused.
        if (outcome.isLocalFile && !outcome.writable)
            notWritable.append(entryMarker + outcome.shownName());
        if (!outcome.isLoaded())
            errors.append(entryMarker + outcome.shownName() + QStringLiteral(":\n") + reasonIndent +
                          outcome.reason);
    }
    if (!notWritable.isEmpty()) {
        showReport(tr("The following files are not writable:\n\n") +
                   shortened(notWritable).join(QLatin1Char('\n')) +
                   tr("\n\nEditing will not work for those files!"));
    }
    if (!errors.isEmpty()) {
        showReport(tr("The following files contain error and will note be loaded:\n\n") +
                   shortened(errors).join(QLatin1Char('\n')));
    }
}

// Every subject of the file shown last is selected, in one change: one
// change per row would show the first of them again for every row.
void DataView::reselectLastSubject()
{
    const QString lastSubject = SettingsKeys::lastSubject.value();
    QItemSelection selection;
    int firstOfRun = -1;
    int row = 0;
    const auto endRun = [&] {
        if (firstOfRun >= 0)
            selection.select(m_dataModel->index(firstOfRun, 0), m_dataModel->index(row - 1, 0));
        firstOfRun = -1;
    };
    for (const SubjectFile &subject : std::as_const(m_dataModel->subjects())) {
        if (subject.filePath == lastSubject) {
            if (firstOfRun < 0)
                firstOfRun = row;
        } else {
            endRun();
        }
        ++row;
    }
    endRun();
    if (selection.isEmpty())
        return;
    selectionModel()->select(selection, QItemSelectionModel::Select);
    scrollTo(selection.last().bottomRight(), QAbstractItemView::EnsureVisible);
}

void DataView::showDragFeedback()
{
    if (savedModel)
        return;
    savedDelegate = itemDelegate();
    savedModel = model();
    setModelAndDelegate(&infoModel, &infoDelegate);
    doItemsLayout();
}

void DataView::showSubjects()
{
    if (!savedModel)
        return;
    setModelAndDelegate(savedModel, savedDelegate);
    savedDelegate = nullptr;
    savedModel = nullptr;
}

void DataView::setModelAndDelegate(QAbstractItemModel *model, QAbstractItemDelegate *delegate)
{
    setItemDelegate(delegate);
    // A new model brings a new selection model; the old one would only pile up.
    QItemSelectionModel *oldSelection = selectionModel();
    setModel(model);
    oldSelection->deleteLater();
}
