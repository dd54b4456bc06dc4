#pragma once

#include "core/data/subjectfile.h"

#include <QList>
#include <QString>
#include <QStringList>

// The data files named on the command line, read, checked and loaded one after
// the other exactly as a drop on the subject list loads them. A file that
// fails, repeats a loaded file or collides with its subject keys is not
// loaded and keeps its reason instead.
class DataFileSet
{
public:
    struct Outcome
    {
        // As given on the command line.
        QString path;
        // Why the file was not loaded, on one line; empty when it was.
        QString failure;
        // The keys of the subjects loaded from the file.
        QStringList subjectKeys;
        // Whether edits of the file's subjects can be saved into it.
        bool writable = false;
    };

    void load(const QStringList &paths);

    const QList<Outcome> &outcomes() const { return m_outcomes; }
    bool allLoaded() const;
    // "<path>: <reason>" on standard error for each file that was not loaded.
    void reportFailures() const;

    // A reason of the drop report on one line: "File not compatible:" and its
    // line per missing field become one line.
    static QString singleLineReason(const QString &reason);

    SubjectMap &subjects() { return m_subjects; }
    // The subjects in the order the subject list shows them.
    QList<const SubjectFile *> subjectList() const;

private:
    Outcome loadFile(const QString &path);

    SubjectMap m_subjects;
    QList<Outcome> m_outcomes;
};
