/*
 * Holds one message and one progress value and serves them as a single cell. The setters notify
 * the view only when a value really changes, and a negative progress is passed on as no data.
 */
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
    if (!index.isValid())
        return {};
    if (role == MessageRole)
        return m_message;
    if (role == ProgressRole && m_progress >= 0)
        return m_progress;
    return {};
}

void InfoDataModel::setProgress(int done, int total)
{
    // 3 of 4 gives 0.75, and a total of 0 gives 0 without dividing by it.
    const double progress = total > 0 ? double(done) / total : total == 0 ? 0.0 : -1.0;
    if (progress == m_progress)
        return;
    m_progress = progress;
    const QModelIndex row = index(0, 0);
    emit dataChanged(row, row, {ProgressRole});
}

void InfoDataModel::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    const QModelIndex row = index(0, 0);
    // Qt::UserRole is the value of MessageRole.
    emit dataChanged(row, row, {Qt::UserRole});
}
