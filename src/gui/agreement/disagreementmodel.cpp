/*
 * Answers a view's questions about a list of disagreements that stays as it was handed over at
 * construction. A row number is the position in that list, and the same number is passed to the
 * consensus copy to find the row's story, so both must hold the disagreements in the same order.
 * Cell texts are worked out on request and not cached: a new choice or language needs no update of
 * stored data, only a signal that makes the views ask again.
 */
#include "gui/agreement/disagreementmodel.h"

#include <utility>

namespace {

bool isCount(int column)
{
    return column == DisagreementModel::CountAColumn || column == DisagreementModel::CountBColumn;
}

bool isResponse(int column)
{
    return column == DisagreementModel::ResponseAColumn ||
           column == DisagreementModel::ResponseBColumn;
}

} // namespace

// The list is moved in and the settings are copied, but the consensus stays a reference, so that
// choices made later show up here without being passed on.
DisagreementModel::DisagreementModel(QList<AgreementReport::Disagreement> disagreements,
                                     const ConsensusCopy &consensus,
                                     const SettingsSnapshot &settings, QObject *parent)
    : QAbstractTableModel(parent)
    , m_disagreements(std::move(disagreements))
    , m_consensus(consensus)
    , m_settings(settings)
{}

int DisagreementModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children: a valid parent asks for the rows below a cell, and a table has to
    // answer 0.
    return parent.isValid() ? 0 : int(m_disagreements.size());
}

int DisagreementModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DisagreementModel::data(const QModelIndex &index, int role) const
{
    // Rejects an invalid index, one of another model and one out of range, so that the at() calls
    // further down can rely on the row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return displayData(index.row(), index.column());
    case Qt::ToolTipRole:
        // A response is often wider than its column.
        if (index.column() == ConsensusColumn)
            return storyOf(index.row()).chosenResponse();
        return isResponse(index.column()) ? displayData(index.row(), index.column()) : QVariant();
    case Qt::TextAlignmentRole:
        return isCount(index.column()) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                       : QVariant();
    default:
        return QVariant();
    }
}

const ConsensusCopy::Story &DisagreementModel::storyOf(int row) const
{
    // Goes from row to story number to story. Rows that lead to the same story number show the
    // same choice.
    return m_consensus.stories().at(m_consensus.storyOf(row));
}

QVariant DisagreementModel::displayData(int row, int column) const
{
    const AgreementReport::Disagreement &disagreement = m_disagreements.at(row);
    const AgreementReport::StoryPlace &story = disagreement.story;
    switch (column) {
    case FileColumn:
        return story.fileName;
    case SubjectColumn:
        return story.subjectId;
    case StoryColumn:
        // The n-th story with a trialcode is told apart from the first by its number.
        if (story.occurrence == 0)
            return story.trialcode;
        // The occurrence counts from 0, so trialcode T with occurrence 1 reads "T #2".
        return tr("%1 #%2").arg(story.trialcode).arg(story.occurrence + 1);
    case GroupColumn:
        return m_settings.groupName(disagreement.group);
    case CodeColumn:
        return disagreement.code;
    case CountAColumn:
        return disagreement.countA;
    case CountBColumn:
        return disagreement.countB;
    case ResponseAColumn:
        return disagreement.responseA;
    case ResponseBColumn:
        return disagreement.responseB;
    case ConsensusColumn:
        switch (storyOf(row).choice) {
        case ConsensusCopy::Choice::A:
            return tr("A");
        case ConsensusCopy::Choice::B:
            return tr("B");
        case ConsensusCopy::Choice::Edited:
            return tr("edited");
        }
        // Any choice other than the three above leaves the cell empty.
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant DisagreementModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class numbers the rows from 1 in the vertical header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case FileColumn:
        return tr("File");
    case SubjectColumn:
        return tr("Subject");
    case StoryColumn:
        return tr("Story");
    case GroupColumn:
        return tr("Group");
    case CodeColumn:
        return tr("Code");
    case CountAColumn:
        return tr("Count A");
    case CountBColumn:
        return tr("Count B");
    case ResponseAColumn:
        return tr("Response A");
    case ResponseBColumn:
        return tr("Response B");
    case ConsensusColumn:
        return tr("Consensus");
    default:
        return QVariant();
    }
}

const AgreementReport::Disagreement &DisagreementModel::disagreementAt(int row) const
{
    return m_disagreements.at(row);
}

void DisagreementModel::languageChanged()
{
    // The last section is inclusive, hence the - 1. Header texts go through tr() at each call, so
    // the signal is enough to have them fetched in the new language.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    consensusChanged();
}

void DisagreementModel::consensusChanged()
{
    // The whole column is announced, as one story can have several rows. An empty table has no
    // last row to name, and the range would end at row -1.
    if (!m_disagreements.isEmpty())
        emit dataChanged(index(0, ConsensusColumn),
                         index(int(m_disagreements.size()) - 1, ConsensusColumn));
}
