/*
 * Expands the given paths into a list of absolute file paths, a folder's files in name order, and
 * passes each to one loader that works on the set's subjects, noting a name or a reason for each.
 */
#include "core/agreement/scoringset.h"

#include "core/data/filesetloader.h"

#include <QDir>
#include <QFileInfo>

ScoringSet ScoringSet::load(const QStringList &paths, const StoryFilter &stories)
{
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // A missing path is no folder either, so it stays in the list and reaches the loader as a
        // file.
        if (!info.isDir()) {
            files.append(info.absoluteFilePath());
            continue;
        }
        const QFileInfoList entries = QDir(path).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &entry : entries)
            files.append(entry.absoluteFilePath());
    }
    ScoringSet set;
    set.m_filePaths = files;
    FileSetLoader loader(set.m_subjects, JournalAccess::ReadOnly, stories);
    for (const QString &file : std::as_const(files)) {
        const FileSetLoader::Outcome outcome = loader.load(file);
        if (outcome.isLoaded())
            set.m_fileNames.append(outcome.shownName());
        else
            set.m_skippedFiles.append({file, outcome.reason});
    }
    return set;
}
