#include "gui/subjects/dataview.h"

#include "core/data/datafile.h"
#include "core/data/datparser.h"
#include "core/data/edit.h"
#include "core/data/savestatus.h"
#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "core/settings/fieldnames.h"
#include "core/settings/settingskeys.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataviewdelegate.h"
#include "gui/subjects/filedeleter.h"
#include "gui/subjects/filelauncher.h"
#include "gui/subjects/subjectloader.h"
#include "gui/subjects/subjectsearchfilter.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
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
    , m_journals(m_historyStatus)
    , m_dataModel(new DataModel(this))
    , m_shown(new SubjectSearchFilter(m_dataModel, this))
    , m_loader(new SubjectLoader(m_dataModel, this))
    , m_launcher(new FileLauncher(this))
    , m_cancelShortcut(
          new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WindowShortcut))
{
    setAcceptDrops(true);
    setModel(m_dataModel);
    setItemDelegate(new DataViewDelegate(this));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &DataView::ShowContextMenu);
    // The list hides what the search filter leaves out, also after a reset.
    connect(m_dataModel, &QAbstractItemModel::modelReset, this, &DataView::hideFilteredRows);
    // An edited story goes to be saved: the search must see it anew.
    connect(&m_saveStatus, &SaveStatus::saving, m_shown, &SubjectSearchFilter::forgetMatches);
    const LoadContext context{&m_saveStatus, &m_journals};
    m_dataModel->document().setLoadContext(context);
    m_loader->setLoadContext(context);
    connect(m_loader, &SubjectLoader::feedbackShown, this, &DataView::showFeedback);
    // The search typed before the drag or the load holds for the list it leaves.
    connect(m_loader, &SubjectLoader::feedbackHidden, this, [this] {
        applyFilter(filterText);
        viewport()->update();
    });
    connect(m_loader->feedback(), &QAbstractItemModel::dataChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(m_loader, &SubjectLoader::loadingStarted, m_cancelShortcut,
            [this] { m_cancelShortcut->setEnabled(true); });
    connect(m_loader, &SubjectLoader::loaded, this, &DataView::finishLoading);
    connect(m_loader, &SubjectLoader::cancelled, this,
            [this](const QList<FileSetLoader::Outcome> &outcomes) {
                m_cancelShortcut->setEnabled(false);
                updateSelectionMode();
                applyFilter(filterText);
                emit loadingFinished(outcomes);
            });
    // Esc cancels a load wherever the focus is in the window.
    m_cancelShortcut->setEnabled(false);
    connect(m_cancelShortcut, &QShortcut::activated, this, &DataView::cancelLoading);
    updateSelectionMode();
}

// Whatever holds the loaded files goes before the status objects they
// report to: the loader's workers end, the document's saves are written.
DataView::~DataView()
{
    delete m_loader;
    delete m_shown;
    delete m_dataModel;
}

void DataView::setSettings(const SettingsSnapshot &settings)
{
    m_loader->setStoryFilter(settings.storyFilter());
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
    return m_shown->matchingCount(filterText);
}

void DataView::applyFilter(const QString &text)
{
    filterText = text;
    // The feedback row of a drag shows no subject; the placeholder row has none either.
    if (m_loader->isShowingFeedback())
        return;
    m_shown->setSearchText(text);
    hideFilteredRows();
}

void DataView::hideFilteredRows()
{
    for (int row = 0; row < m_dataModel->rowCount(); ++row) {
        const bool hidden = !m_shown->shows(row);
        if (isRowHidden(row) != hidden)
            setRowHidden(row, hidden);
    }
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
    // The feedback row stands in for the subjects.
    if (m_loader->isShowingFeedback())
        return;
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
            m_dataModel->document().apply(Edit::setValue(
                DataModel::handle(index), 0, FieldNames::scored, FieldNames::scoredValue));
            update(index);
        }
        break;
    case SetUnscored:
        // Written at once, so that the subject is not scored again at the next start.
        for (const auto &[index, subject] : selectedSubjects()) {
            m_dataModel->document().apply(
                Edit::removeField(DataModel::handle(index), FieldNames::scored));
            update(index);
        }
        break;
    case ClearNotes:
        if (!confirm(tr("Do you really want to permanently delete the notes for the selected "
                        "files?")))
            return;
        for (const auto &[index, subject] : selectedSubjects()) {
            m_dataModel->document().apply(
                Edit::removeField(DataModel::handle(index), FieldNames::note));
            update(index);
        }
        break;
    }
}

// Only the selected subjects leave the list: the others of a deleted file
// stay, as the question said, until the scorer removes them.
void DataView::deleteSelectedFiles()
{
    const QList<QPair<QModelIndex, const SubjectFile *>> selected = selectedSubjects();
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

QList<QPair<QModelIndex, const SubjectFile *>> DataView::selectedSubjects() const
{
    QList<QPair<QModelIndex, const SubjectFile *>> subjects;
    for (const QModelIndex &index : selectedIndexes()) {
        if (const SubjectFile *subject = DataModel::subjectFile(index))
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
    // An empty change tells the main window nothing; it keeps its subject.
    if (!selected.isEmpty() || !deselected.isEmpty())
        emit selectionChangedSignal(selectedIndexes());
}

// The window's Esc shortcut cancels a load; this is for a list that has the
// focus in a window that is not active.
void DataView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && isLoading())
        cancelLoading();
    else if (m_loader->isShowingFeedback())
        event->ignore();
    else
        QListView::keyPressEvent(event);
}

void DataView::keyReleaseEvent(QKeyEvent *event)
{
    if (m_loader->isShowingFeedback())
        event->ignore();
    else if (event->key() == Qt::Key_Delete)
        removeSelectedSubjects();
    else
        QListView::keyReleaseEvent(event);
}

void DataView::dragEnterEvent(QDragEnterEvent *event)
{
    acceptAsCopy(event);
    if (isLoading())
        return;
    if (event->mimeData()->hasUrls())
        m_loader->checkDrag(event->mimeData()->urls());
    else
        m_loader->refuseDrag();
}

void DataView::dragMoveEvent(QDragMoveEvent *)
{
    // Whether the drop is welcome was decided on entry.
}

void DataView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_loader->endDrag();
    event->accept();
}

void DataView::dropEvent(QDropEvent *event)
{
    if (isLoading())
        return;
    if (event->mimeData()->hasUrls()) {
        acceptAsCopy(event);
        m_loader->load(event->mimeData()->urls());
    } else {
        m_loader->endDrag();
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
    m_loader->load(urls);
}

bool DataView::isLoading() const
{
    return m_loader->isLoading();
}

void DataView::cancelLoading()
{
    m_loader->cancel();
}

const QAbstractItemModel *DataView::feedback() const
{
    return m_loader->feedback();
}

bool DataView::isShowingFeedback() const
{
    return m_loader->isShowingFeedback();
}

void DataView::finishLoading(const QList<FileSetLoader::Outcome> &outcomes)
{
    m_cancelShortcut->setEnabled(false);
    viewport()->update();
    reportOutcomes(outcomes);
    updateSelectionMode();
    applyFilter(filterText);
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

// The subject shown last is selected again; of a file from a settings file
// that did not name its subject, the first subject.
void DataView::reselectLastSubject()
{
    const QString lastSubject = SettingsKeys::lastSubject.value();
    const QString lastId = SettingsKeys::lastSubjectId.value();
    int found = -1;
    int row = 0;
    for (const SubjectFile &subject : std::as_const(m_dataModel->subjects())) {
        if (subject.filePath == lastSubject &&
            (subject.subjectId == lastId || (found < 0 && lastId.isEmpty()))) {
            found = row;
            if (subject.subjectId == lastId)
                break;
        }
        ++row;
    }
    if (found < 0)
        return;
    const QModelIndex index = m_dataModel->index(found, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index, QAbstractItemView::EnsureVisible);
}

// The feedback row stands alone; the search holds again once it is gone. Shown
// at once: the reading that follows may hold the window up.
void DataView::showFeedback()
{
    m_shown->showEverySubject();
    hideFilteredRows();
    viewport()->repaint();
}

// While there is feedback, the list shows its one row in place of the subjects.
void DataView::paintEvent(QPaintEvent *event)
{
    if (!m_loader->isShowingFeedback()) {
        QListView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex row = m_loader->feedback()->index(0, 0);
    option.rect = QRect(0, 0, viewport()->width(), infoDelegate.sizeHint(option, row).height());
    infoDelegate.paint(&painter, option, row);
}

// Clicks on the feedback row reach no subject.
bool DataView::viewportEvent(QEvent *event)
{
    if (m_loader->isShowingFeedback()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        default:
            break;
        }
    }
    return QListView::viewportEvent(event);
}
