#pragma once

#include <QCoreApplication>
#include <QStringList>

class QWidget;

// Deletes data files for the subject list's context menu: asks once, naming
// every file and the subjects that would go with it without being selected,
// moves the files to the trash where the platform has one, asks a second time
// before anything is removed for good, and reports every file it could not
// delete with the reason.
class FileDeleter
{
    Q_DECLARE_TR_FUNCTIONS(FileDeleter)

public:
    struct Target
    {
        QString path;
        // The subjects of the file that are not selected.
        QStringList otherSubjects;
    };

    explicit FileDeleter(QWidget *parent);

    // The paths of the targets that are gone from the disk afterwards.
    QStringList deleteFiles(const QList<Target> &targets);

    // Whether deleted files go to a trash from which the scorer can restore them.
    static bool platformHasTrash();

private:
    bool confirm(const QString &question) const;
    QString question(const QList<Target> &targets) const;
    static bool moveToTrash(const QString &path, QString &reason);
    static void makeDataFolder();
    QStringList removeForGood(const QStringList &paths);
    void reportFailures(const QStringList &failures) const;

    QWidget *m_parent;
};
