#pragma once

#include "core/data/subjectfile.h"

#include <QList>
#include <QString>
#include <QStringList>

// The data files one scorer worked on, given as files and folders; a folder
// stands for every file directly inside it. Each file is checked as a drop
// checks it, and a file that cannot be loaded is kept with its reason instead.
class ScoringSet
{
public:
    struct SkippedFile
    {
        QString filePath;
        QString reason;
    };

    static ScoringSet load(const QStringList &paths,
                           const StoryFilter &stories = StoryFilter::defaults());

    const SubjectMap &subjects() const { return m_subjects; }
    // Names without folder of the files that were loaded, in loading order.
    const QStringList &fileNames() const { return m_fileNames; }
    const QList<SkippedFile> &skippedFiles() const { return m_skippedFiles; }
    // Every file given or found in a folder, loaded or not, as absolute paths.
    const QStringList &filePaths() const { return m_filePaths; }

private:
    SubjectMap m_subjects;
    QStringList m_fileNames;
    QList<SkippedFile> m_skippedFiles;
    QStringList m_filePaths;
};
