#pragma once

#include "core/agreement/agreementreport.h"

#include <QAbstractTableModel>
#include <QList>

// The disagreements of an agreement report as a table, one row each in the
// report's subject and story order. Counts are numbers, so that a sorting
// proxy orders them by value.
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
        ColumnCount
    };

    explicit DisagreementModel(QList<AgreementReport::Disagreement> disagreements,
                               QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const AgreementReport::Disagreement &disagreementAt(int row) const;

private:
    QVariant displayData(const AgreementReport::Disagreement &disagreement, int column) const;

    QList<AgreementReport::Disagreement> m_disagreements;
};
