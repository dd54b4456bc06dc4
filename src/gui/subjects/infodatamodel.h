#pragma once

#include <QAbstractTableModel>

// The single row the subject list shows while files are dragged over it or
// loaded: what the check of the dragged files found, or how far reading them
// has come.
class InfoDataModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit InfoDataModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    enum Roles
    {
        MessageRole = Qt::UserRole,
        // The part of the files read so far, from 0 to 1; none while nothing is read.
        ProgressRole,
    };

    QVariant data(const QModelIndex &index, int role) const override;

    void setMessage(const QString &message);
    // A negative total shows no progress.
    void setProgress(int done, int total);

private:
    QString m_message;
    double m_progress = -1;
};
