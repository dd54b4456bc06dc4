/*
 * Decides file by file whether a parsed data file may join a subject map, and adds it if so. Both
 * load() and check() go through admit(), but only load() puts records into the map. The index
 * m_loaded starts from the subjects present at construction and grows with each admitted file, so
 * a later file is compared with the earlier ones too.
 */
#include "core/data/filesetloader.h"

#include "core/data/datparser.h"

#include <QFileInfo>
#include <QUrl>

QString FileSetLoader::Outcome::shownName() const
{
    return isLocalFile ? QFileInfo(path).fileName() : path;
}

FileSetLoader::FileSetLoader(SubjectMap &subjects, JournalAccess journals,
                             const StoryFilter &stories, const LoadContext &context)
    : m_subjects(subjects)
    , m_journals(journals)
    , m_stories(stories)
    , m_context(context)
    , m_loaded(subjects)
{}

FileSetLoader::Outcome FileSetLoader::load(const QString &path)
{
    DatParser parser(QFileInfo(path).absoluteFilePath(), m_stories, m_context);
    return load(parser);
}

FileSetLoader::Outcome FileSetLoader::load(DatParser &parser)
{
    const Outcome outcome = admit(parser);
    if (outcome.isLoaded())
        parser.addTo(m_subjects, m_journals);
    return outcome;
}

FileSetLoader::Outcome FileSetLoader::check(const DatParser &parser)
{
    // Adds no records, yet the file's keys enter the index, so files checked afterwards are
    // compared with it.
    return admit(parser);
}

FileSetLoader::Outcome FileSetLoader::admit(const DatParser &parser)
{
    Outcome outcome;
    outcome.path = parser.fileName;
    outcome.writable = QFileInfo(parser.fileName).isWritable();
    if (!parser.check(outcome.reason)) {
        // check() can refuse without a reason, as for an empty file; the path is then examined for
        // one.
        if (outcome.reason.isEmpty())
            outcome.reason = DatParser::unreadableReason(parser.fileName);
        return outcome;
    }
    outcome.reason = conflictOf(parser);
    if (!outcome.reason.isEmpty())
        return outcome;
    const QList<SubjectKey> keys = parser.subjectKeys();
    // Entered only after both tests: a refused file's keys must not block a later file that holds
    // the same ones.
    m_loaded.add(parser.canonicalPath(), keys);
    outcome.subjectKeys = keys;
    return outcome;
}

QString FileSetLoader::conflictOf(const DatParser &parser) const
{
    return m_loaded.conflictOf(parser.canonicalPath(), parser.subjectKeys());
}

FileSetLoader::Outcome FileSetLoader::notLocal(const QUrl &url)
{
    Outcome outcome;
    outcome.path = url.toDisplayString();
    outcome.reason = tr("This is no file on this computer; only local files can be loaded.");
    // Makes shownName() give the whole address instead of cutting it to a file name.
    outcome.isLocalFile = false;
    return outcome;
}
