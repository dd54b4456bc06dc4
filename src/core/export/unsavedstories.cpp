/*
 * Collects the stories that exist only in memory because the last save of their file failed. The
 * constructor does all the searching, once; the methods only read what it found, so later saves do
 * not show.
 */
#include "core/export/unsavedstories.h"

#include "core/data/datafile.h"
#include "core/data/savestatus.h"
#include "core/export/clipboardtext.h"

#include <QDir>

UnsavedStories::UnsavedStories(const SubjectMap &subjects)
{
    for (const SubjectFile &subject : subjects) {
        const QString failure =
            subject.saveStatus ? subject.saveStatus->lastFailure(subject.filePath) : QString();
        if (failure.isEmpty() || !subject.dataFile)
            continue;
        const QList<qsizetype> rows = subject.dataFile->unsavedRows(
            subject.subjectId, subject.header, subject.rows, subject.storyRows());
        if (rows.isEmpty())
            continue;
        // Points into the caller's map, which must outlive this object and keep its subjects in
        // place.
        m_stories.append({&subject, rows});
        // Several subjects can share a file, which is listed once with its failure.
        if (!m_filePaths.contains(subject.filePath)) {
            m_filePaths.append(subject.filePath);
            m_files.append(QDir::toNativeSeparators(subject.filePath) + QStringLiteral(": ") +
                           failure);
        }
    }
}

int UnsavedStories::count() const
{
    int stories = 0;
    for (const Stories &unsaved : m_stories)
        stories += int(unsaved.rows.size());
    return stories;
}

QString UnsavedStories::clipboardText() const
{
    QString text;
    for (const Stories &unsaved : m_stories)
        ClipboardText::appendStoryBlocks(text, *unsaved.subject, unsaved.rows);
    return text;
}
