/*
 * Presents the document's subjects as rows and answers the view's questions about them by role. A
 * row number leads through m_rows to a key, and the key to the subject in the document, so m_rows
 * has to be rebuilt by indexRows() within each model reset that adds or removes subjects. Whether
 * a participant's words differ from the original is costly to find out, so the answer is worked
 * out on first request and remembered in m_wordsChanged until a load, a removal or new settings
 * discard it.
 */
#include "gui/subjects/datamodel.h"

#include "core/coding/participantwords.h"
#include "core/data/datafile.h"
#include "core/data/datparser.h"
#include "core/data/matchdeadline.h"
#include "core/history/changejournal.h"
#include "core/history/filejournal.h"
#include "core/history/storyoriginals.h"

#include <QFileInfo>

#include <utility>

namespace {

// In milliseconds, for all stories of one subject together, since wordsChanged() makes one
// deadline per subject.
constexpr int subjectRowLimitMs = 100;

} // namespace

DataModel::DataModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_subjectIcon(QStringLiteral(":/new/Icons/person.png"))
{}

int DataModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The placeholder counts as a row, so the result for the top level is at least 1;
    // announceAllRowsChanged() relies on that.
    return subjects().isEmpty() ? 1 : int(subjects().size());
}

int DataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant DataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (subjects().isEmpty()) {
        if (role == EmptyHintRole)
            return QStringLiteral("Drop inqusit output files here!");
        return {};
    }
    if (index.row() >= m_rows.size())
        return {};
    return subjectData(m_rows.at(index.row()), role);
}

QVariant DataModel::subjectData(const SubjectKey &key, int role) const
{
    const auto found = subjects().constFind(key);
    // m_rows is a copy of the keys, so a key is looked up again and an unknown one gives no data
    // instead of a bad access.
    if (found == subjects().cend())
        return {};
    const SubjectFile &subject = found.value();
    switch (role) {
    case SubjectTitleRole:
        return tr("Subject: %1").arg(subject.subjectId);
    case ResponsesTextRole:
        return tr("%1 responses").arg(subject.storyCount());
    case SubjectIconRole:
        return QVariant::fromValue(m_subjectIcon);
    case SubjectHandleRole:
        return QVariant::fromValue(m_document.handleOf(key));
    case FilePathRole:
        return subject.filePath;
    case ScoredRole:
        return subject.isScored() ? 1 : 0;
    case HasNotesRole:
        return subject.hasAnyNote();
    case StoryCountRole:
        return subject.storyCount();
    case WritableRole:
        // Asks the file system at each request, so a change of the file's permissions shows when
        // the row is next drawn.
        return QFileInfo(subject.filePath).isWritable();
    case WordsChangedRole:
        return wordsChanged(key, subject);
    case Qt::ToolTipRole:
        if (wordsChanged(key, subject))
            return tr("The participant's words of a story differ from the original "
                      "(Edit › Story history… shows the changes).");
        return {};
    default:
        return {};
    }
}

// Drawn rows only: a subject's stories are compared when its row first shows.
bool DataModel::wordsChanged(const SubjectKey &key, const SubjectFile &subject) const
{
    const auto known = m_wordsChanged.constFind(key);
    if (known != m_wordsChanged.cend())
        return *known;
    bool changed = false;
    if (ChangeJournal *journal = subject.dataFile ? FileJournal::of(*subject.dataFile) : nullptr) {
        const StoryOriginals originals(*journal, subject.subjectId);
        // Far shorter than a story's limit: many rows are drawn at once.
        const MatchDeadline deadline(subjectRowLimitMs);
        const std::optional<QList<bool>> stories =
            ParticipantWords(m_settings).changedStories(subject, originals, deadline);
        // Without a result the subject counts as unchanged, and so does one without a data file or
        // journal. That answer is remembered like any other, so a redraw does not spend the time
        // again.
        changed = stories && stories->contains(true);
    }
    m_wordsChanged.insert(key, changed);
    return changed;
}

void DataModel::setWordsChanged(const SubjectKey &key, bool changed)
{
    m_wordsChanged.insert(key, changed);
}

void DataModel::forgetWordsChanged()
{
    m_wordsChanged.clear();
}

void DataModel::setSettings(const SettingsSnapshot &settings)
{
    // Stored first, because applyStoryFilter() takes the filter from m_settings.
    m_settings = settings;
    applyStoryFilter();
    forgetWordsChanged();
}

void DataModel::applyStoryFilter()
{
    m_document.setStoryFilter(m_settings.storyFilter());
}

SubjectHandle DataModel::handle(const QModelIndex &index)
{
    return index.data(SubjectHandleRole).value<SubjectHandle>();
}

const SubjectFile *DataModel::subjectFile(const QModelIndex &index)
{
    // An invalid index has no model and a proxy's index has another one; the cast gives null for
    // both, and so does this method.
    const auto *model = qobject_cast<const DataModel *>(index.model());
    return model ? model->m_document.find(handle(index)) : nullptr;
}

QList<FileSetLoader::Outcome> DataModel::load(const QList<QSharedPointer<DatParser>> &files)
{
    // A file adds subjects anywhere in key order, so the rows are announced anew.
    beginResetModel();
    m_wordsChanged.clear();
    QList<FileSetLoader::Outcome> outcomes;
    outcomes.reserve(files.size());
    m_document.load(JournalAccess::ReadWrite, m_settings.storyFilter(), [&](FileSetLoader &loader) {
        for (const QSharedPointer<DatParser> &file : files)
            outcomes.append(loader.load(*file));
    });
    // A file parsed before a change of the settings takes the settings of now.
    applyStoryFilter();
    // Typing in the window must never wait for the disk.
    for (const SubjectFile &subject : subjects()) {
        // The loop covers all loaded subjects, those of earlier loads included; a subject without
        // a data file is passed over.
        if (subject.dataFile)
            subject.dataFile->startSavingInBackground();
    }
    // Rebuilt before endResetModel(), since views ask for the rows as soon as the reset ends.
    indexRows();
    endResetModel();
    return outcomes;
}

void DataModel::removeSubjects(const QModelIndexList &indexes)
{
    // Keys first: a row designates the entry it held before any removal.
    QList<SubjectKey> keys;
    for (const QModelIndex &index : indexes) {
        // While the list is empty m_rows has size 0, so the placeholder's row 0 fails this test
        // and is never taken for a subject.
        if (index.row() >= 0 && index.row() < m_rows.size())
            keys.append(m_rows.at(index.row()));
    }
    if (!keys.isEmpty()) {
        // What was typed into them is written before they go.
        for (const SubjectKey &key : std::as_const(keys)) {
            if (const QSharedPointer<DataFile> &file = subjects().value(key).dataFile)
                file->finishSaves();
        }
        beginResetModel();
        m_document.remove(keys);
        for (const SubjectKey &key : std::as_const(keys))
            m_wordsChanged.remove(key);
        indexRows();
        endResetModel();
    }
    // Sent after the reset, when listeners can already read the new rows, and also when no index
    // named a subject.
    emit currentItemDeleted();
    announceAllRowsChanged();
}

void DataModel::finishSaves()
{
    m_document.finishSaves();
}

void DataModel::announceAllRowsChanged()
{
    // Three subjects give rows 0 to 2; an empty list gives row 0 alone, the placeholder.
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void DataModel::indexRows()
{
    // The map hands out its keys in sorted order, which makes key order the row order.
    m_rows = subjects().keys();
}
