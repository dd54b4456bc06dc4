#pragma once

#include <QLabel>
#include <QMap>

class HistoryStatus;

// The status bar's word on the change journals: that the history of a data
// file is off and why, or where it is kept when not beside the file. Shown
// until the journal of that file works again beside it.
class HistoryStatusLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HistoryStatusLabel(HistoryStatus &status, QWidget *parent = nullptr);

private:
    void update(const QString &dataFilePath, const QString &message);

    // Messages by data file; the latest one is shown.
    QMap<QString, QString> m_messages;
    QString m_latestPath;
};
