#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// The one process-wide channel through which saves of data files report how
// they went. Saving itself returns nothing to its callers; the main window
// listens here and shows failures until the next good save of that file.
class SaveStatus : public QObject
{
    Q_OBJECT

public:
    static SaveStatus *instance();

    void reportFailure(const QString &filePath, const QString &reason);
    void reportSuccess(const QString &filePath);

    // The reason of the last failed save of that file, empty after a good save.
    QString lastFailure(const QString &filePath) const;

signals:
    void saveFailed(const QString &filePath, const QString &reason);
    void saveSucceeded(const QString &filePath);

private:
    SaveStatus() = default;

    QHash<QString, QString> m_failures;
};
