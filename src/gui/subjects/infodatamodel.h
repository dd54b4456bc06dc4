#pragma once

#include <QAbstractTableModel>

// The single row the subject list shows while files are dragged over it: what
// the check of the dragged files found.
class InfoDataModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit InfoDataModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // The message under Qt::UserRole; nothing else.
    QVariant data(const QModelIndex &index, int role) const override;

    void setMessage(const QString &message);

private:
    QString m_message;
};
