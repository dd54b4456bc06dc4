#include "core/data/filesetloader.h"

#include "core/data/datafile.h"
#include "core/data/datparser.h"

#include <QFileInfo>
#include <QUrl>

QString FileSetLoader::Outcome::shownName() const
{
    return isLocalFile ? QFileInfo(path).fileName() : path;
}

FileSetLoader::FileSetLoader(SubjectMap &subjects, JournalAccess journals,
                             const StoryFilter &stories)
    : m_subjects(subjects)
    , m_journals(journals)
    , m_stories(stories)
{
    for (auto it = subjects.cbegin(); it != subjects.cend(); ++it) {
        if (it->dataFile && !it->dataFile->canonicalPath().isEmpty())
            m_canonicalPaths.insert(it->dataFile->canonicalPath());
        if (DatParser::holdsKey(*it))
            m_keys.insert(it.key());
    }
}

FileSetLoader::Outcome FileSetLoader::load(const QString &path)
{
    return load(DatParser(QFileInfo(path).absoluteFilePath(), m_stories));
}

FileSetLoader::Outcome FileSetLoader::load(const DatParser &parser)
{
    const Outcome outcome = admit(parser);
    if (outcome.isLoaded())
        parser.addTo(m_subjects, m_journals);
    return outcome;
}

FileSetLoader::Outcome FileSetLoader::check(const DatParser &parser)
{
    return admit(parser);
}

FileSetLoader::Outcome FileSetLoader::admit(const DatParser &parser)
{
    Outcome outcome;
    outcome.path = parser.fileName;
    outcome.writable = QFileInfo(parser.fileName).isWritable();
    if (!parser.check(outcome.reason)) {
        if (outcome.reason.isEmpty())
            outcome.reason = DatParser::unreadableReason(parser.fileName);
        return outcome;
    }
    outcome.reason = conflictOf(parser);
    if (!outcome.reason.isEmpty())
        return outcome;
    const QString canonicalPath = parser.canonicalPath();
    const QList<SubjectKey> keys = parser.subjectKeys();
    if (!canonicalPath.isEmpty())
        m_canonicalPaths.insert(canonicalPath);
    for (const SubjectKey &key : keys)
        m_keys.insert(key);
    outcome.subjectKeys = keys;
    return outcome;
}

QString FileSetLoader::conflictOf(const DatParser &parser) const
{
    const QString canonicalPath = parser.canonicalPath();
    if (!canonicalPath.isEmpty() && m_canonicalPaths.contains(canonicalPath))
        return DatParser::alreadyLoadedReason();
    const QList<SubjectKey> keys = parser.subjectKeys();
    for (const SubjectKey &key : keys) {
        if (m_keys.contains(key))
            return DatParser::keysTakenReason();
    }
    return {};
}

FileSetLoader::Outcome FileSetLoader::notLocal(const QUrl &url)
{
    Outcome outcome;
    outcome.path = url.toDisplayString();
    outcome.reason = tr("This is no file on this computer; only local files can be loaded.");
    outcome.isLocalFile = false;
    return outcome;
}
