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
    // Something the scorer should know about a data file that is no failure:
    // a torn file put back, a file written in place.
    void reportNotice(const QString &filePath, const QString &text);

    // The reason of the last failed save of that file, empty after a good save.
    QString lastFailure(const QString &filePath) const;

signals:
    void saveFailed(const QString &filePath, const QString &reason);
    void saveSucceeded(const QString &filePath);
    void noticed(const QString &filePath, const QString &text);

private:
    SaveStatus() = default;

    QHash<QString, QString> m_failures;
};
