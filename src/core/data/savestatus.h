#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <mutex>
#include <vector>

// The channel through which saves of data files report how they went, one
// for each program (the window, a command), handed to every file it loads.
// Saving itself returns nothing to its callers; the main window listens here
// and shows failures until the next good save of that file. Its signals come
// on the thread it lives on, the one that made it: what a save or a read on
// another thread reports is posted and handed on from there.
class SaveStatus : public QObject
{
    Q_OBJECT

public:
    explicit SaveStatus(QObject *parent = nullptr);

    // A record of the file changed and goes to be saved; its outcome follows.
    void reportSaving(const QString &filePath);
    void reportFailure(const QString &filePath, const QString &reason);
    void reportSuccess(const QString &filePath);
    // Something the scorer should know about a data file that is no failure:
    // a torn file put back, a file written in place. From any thread.
    void reportNotice(const QString &filePath, const QString &text);
    // How a save on another thread went (an empty failure is a success), to
    // be reported as above once this object's thread gets to it; from any thread.
    void postResult(const QString &filePath, const QString &failure);
    // Reports everything posted so far, in the order posted; on this object's thread.
    void deliverPosted();

    // The reason of the last failed save of that file, empty after a good save.
    QString lastFailure(const QString &filePath) const;

signals:
    void saving(const QString &filePath);
    void saveFailed(const QString &filePath, const QString &reason);
    void saveSucceeded(const QString &filePath);
    void noticed(const QString &filePath, const QString &text);

private:
    struct Posted
    {
        bool isNotice = false;
        QString filePath;
        // The notice, or the failure (empty for a success).
        QString text;
    };

    void post(const Posted &posted);

    QHash<QString, QString> m_failures;
    std::mutex m_postedMutex;
    std::vector<Posted> m_posted;
};
