#pragma once

#include "core/agreement/agreementreport.h"
#include "core/agreement/consensuscopy.h"

#include <QAbstractTableModel>
#include <QList>

// The disagreements of an agreement report as a table, one row each in the
// report's subject and story order, with the response the consensus takes
// for the row's story. Counts are numbers, so that a sorting proxy orders
// them by value.
class DisagreementModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        FileColumn,
        SubjectColumn,
        StoryColumn,
        GroupColumn,
        CodeColumn,
        CountAColumn,
        CountBColumn,
        ResponseAColumn,
        ResponseBColumn,
        ConsensusColumn,
        ColumnCount
    };

    // consensus holds the response chosen for each disagreement's story and
    // must outlive the model; settings name the groups.
    DisagreementModel(QList<AgreementReport::Disagreement> disagreements,
                      const ConsensusCopy &consensus, const SettingsSnapshot &settings,
                      QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const AgreementReport::Disagreement &disagreementAt(int row) const;
    // The consensus chose another response for a story.
    void consensusChanged();
    // The headers and the consensus column in the language installed now.
    void languageChanged();

private:
    QVariant displayData(int row, int column) const;
    const ConsensusCopy::Story &storyOf(int row) const;

    QList<AgreementReport::Disagreement> m_disagreements;
    const ConsensusCopy &m_consensus;
    SettingsSnapshot m_settings;
};
