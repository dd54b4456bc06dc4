#include "gui/subjects/infodatamodel.h"

InfoDataModel::InfoDataModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

int InfoDataModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

int InfoDataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant InfoDataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::UserRole)
        return {};
    return m_message;
}

void InfoDataModel::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    const QModelIndex row = index(0, 0);
    emit dataChanged(row, row, {Qt::UserRole});
}
