#include "gui/subjects/datamodel.h"

#include "core/coding/participantwords.h"
#include "core/data/datafile.h"
#include "core/data/datparser.h"
#include "core/data/matchdeadline.h"
#include "core/history/changejournal.h"
#include "core/history/storyoriginals.h"

#include <QFileInfo>
#include <QSet>

#include <iterator>
#include <utility>

namespace {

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
    return m_subjects.isEmpty() ? 1 : int(m_subjects.size());
}

int DataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant DataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (m_subjects.isEmpty()) {
        if (role == EmptyHintRole)
            return QStringLiteral("Drop inqusit output files here!");
        return {};
    }
    if (index.row() >= m_subjects.size())
        return {};
    const auto entry = entryAt(index.row());
    return subjectData(entry.key(), entry.value(), role);
}

QVariant DataModel::subjectData(const SubjectKey &key, const SubjectFile &subject, int role) const
{
    switch (role) {
    case SubjectTitleRole:
        return tr("Subject: %1").arg(subject.subjectId);
    case ResponsesTextRole:
        return tr("%1 responses").arg(subject.storyCount());
    case SubjectIconRole:
        return QVariant::fromValue(m_subjectIcon);
    case SubjectFileRole:
        // Handed out for in-place edits; the record itself stays owned here.
        return QVariant::fromValue(static_cast<void *>(const_cast<SubjectFile *>(&subject)));
    case FilePathRole:
        return subject.filePath;
    case ScoredRole:
        return subject.isScored() ? 1 : 0;
    case HasNotesRole:
        return subject.hasAnyNote();
    case StoryCountRole:
        return subject.storyCount();
    case WritableRole:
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
    if (ChangeJournal *journal = subject.dataFile ? subject.dataFile->journal() : nullptr) {
        const StoryOriginals originals(*journal, subject.subjectId);
        // Far shorter than a story's limit: many rows are drawn at once.
        const MatchDeadline deadline(subjectRowLimitMs);
        const std::optional<QList<bool>> stories =
            ParticipantWords(m_settings).changedStories(subject, originals, deadline);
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
    m_settings = settings;
    applyStoryFilter();
    forgetWordsChanged();
}

// In place, as the records are handed out: a copy of the map would move them.
void DataModel::applyStoryFilter()
{
    for (const SubjectFile &subject : std::as_const(m_subjects))
        const_cast<SubjectFile &>(subject).setStoryFilter(m_settings.storyFilter());
}

SubjectFile *DataModel::subjectFile(const QModelIndex &index)
{
    return static_cast<SubjectFile *>(index.data(SubjectFileRole).value<void *>());
}

QList<FileSetLoader::Outcome> DataModel::load(const QList<QSharedPointer<const DatParser>> &files)
{
    // A file adds subjects anywhere in key order, so the rows are announced anew.
    beginResetModel();
    m_wordsChanged.clear();
    FileSetLoader loader(m_subjects, JournalAccess::ReadWrite);
    QList<FileSetLoader::Outcome> outcomes;
    outcomes.reserve(files.size());
    for (const QSharedPointer<const DatParser> &file : files)
        outcomes.append(loader.load(*file));
    // A file parsed before a change of the settings takes the settings of now.
    applyStoryFilter();
    // Typing in the window must never wait for the disk.
    for (const SubjectFile &subject : std::as_const(m_subjects)) {
        if (subject.dataFile)
            subject.dataFile->startSavingInBackground();
    }
    indexRows();
    endResetModel();
    return outcomes;
}

void DataModel::removeSubjects(const QModelIndexList &indexes)
{
    // Keys first: a row designates the entry it held before any removal.
    QList<SubjectKey> keys;
    for (const QModelIndex &index : indexes) {
        if (index.row() >= 0 && index.row() < m_subjects.size())
            keys.append(entryAt(index.row()).key());
    }
    if (!keys.isEmpty()) {
        // What was typed into them is written before they go.
        for (const SubjectKey &key : std::as_const(keys)) {
            if (const QSharedPointer<DataFile> &file = m_subjects.value(key).dataFile)
                file->finishSaves();
        }
        beginResetModel();
        for (const SubjectKey &key : std::as_const(keys)) {
            m_subjects.remove(key);
            m_wordsChanged.remove(key);
        }
        indexRows();
        endResetModel();
    }
    emit currentItemDeleted();
    announceAllRowsChanged();
}

void DataModel::finishSaves()
{
    QSet<const DataFile *> finished;
    for (const SubjectFile &subject : std::as_const(m_subjects)) {
        if (subject.dataFile && !finished.contains(subject.dataFile.get())) {
            finished.insert(subject.dataFile.get());
            subject.dataFile->finishSaves();
        }
    }
}

void DataModel::announceAllRowsChanged()
{
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

SubjectMap::const_iterator DataModel::entryAt(int row) const
{
    return m_rows.at(row);
}

void DataModel::indexRows()
{
    m_rows.clear();
    m_rows.reserve(m_subjects.size());
    for (auto it = m_subjects.cbegin(); it != m_subjects.cend(); ++it)
        m_rows.append(it);
}
