#pragma once

#include "core/data/subjectfile.h"

#include <QList>
#include <QString>
#include <QStringList>

// The stories whose values failed saves left out of their data files: what
// closing the window now would lose. Looked for once every save has ended,
// in the files whose last save failed.
class UnsavedStories
{
public:
    explicit UnsavedStories(const SubjectMap &subjects);

    bool isEmpty() const { return m_stories.isEmpty(); }
    int count() const;
    // Each file with unsaved stories and why its last save failed, one a line.
    const QStringList &files() const { return m_files; }
    // The stories as the clipboard carries them, so that they can be pasted back.
    QString clipboardText() const;
    const QStringList &filePaths() const { return m_filePaths; }

private:
    struct Stories
    {
        const SubjectFile *subject;
        QList<qsizetype> rows;
    };

    QList<Stories> m_stories;
    QStringList m_files;
    QStringList m_filePaths;
};
