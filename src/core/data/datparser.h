#pragma once

#include "core/data/subjectfile.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

// Reads one Inquisit data file at construction, decides whether it can be
// used, and turns its rows into subjects. Lives for the handling of one file.
class DatParser : public QObject
{
    Q_OBJECT

public:
    explicit DatParser(const QString &fileName);

    bool check(QString &error) const;
    // Why this file cannot join the subjects already loaded (the same file, or
    // subject keys that another file holds); empty when it can.
    QString conflictWith(const SubjectMap &subjects) const;
    // Both of the above: whether this file can join subjects; otherwise reason
    // says why (empty, as check() leaves it, for a file that could not be read).
    bool canLoadInto(const SubjectMap &subjects, QString &reason) const;
    // Adds the file's subjects when canLoadInto() passes; a file set loads
    // many files at less cost through FileSetLoader.
    void loadInto(SubjectMap &subjects) const;

    // The subject keys this file's rows would be stored under, in first-row order.
    QList<SubjectKey> subjectKeys() const;
    // Empty when the file did not exist when it was read.
    QString canonicalPath() const;

    // Whether a record stands for a loaded subject; a default-constructed one holds no key.
    static bool holdsKey(const SubjectFile &record);

    // The reasons conflictWith() gives.
    static QString alreadyLoadedReason();
    static QString keysTakenReason();
    // For reports that name a reason for every file, also for one that the
    // reader could not use at all and check() leaves without one.
    static QString unreadableReason(const QString &path);

    QList<QStringList> table;
    QString fileName;

private:
    friend class FileSetLoader;
    // Adds the file's subjects without checking them again.
    void addTo(SubjectMap &subjects) const;

    QSharedPointer<DataFile> m_file;
};
