#include "core/data/datparser.h"

#include "core/data/datafile.h"
#include "core/data/loadedfileindex.h"
#include "core/data/recordersource.h"
#include "core/settings/fieldnames.h"

#include <QFileInfo>

DatParser::DatParser(const QString &fileName, const StoryFilter &stories,
                     const LoadContext &context)
    : fileName(fileName)
    , m_file(DataFile::read(fileName, context.saves))
    , m_stories(stories)
    , m_context(context)
{
    m_usable = runCheck(m_checkError);
    if (m_usable)
        makeRecords();
}

QList<QStringList> DatParser::table() const
{
    return m_file->lines();
}

bool DatParser::check(QString &error) const
{
    if (!m_usable && !m_checkError.isEmpty())
        error = m_checkError;
    return m_usable;
}

bool DatParser::runCheck(QString &error) const
{
    const qsizetype lineCount = m_file->lineCount();
    if (lineCount == 0) {
        if (!m_file->readFailure().isEmpty())
            error = m_file->readFailure();
        return false;
    }
    // The field counts come from the line table: nothing is decoded for them.
    const qsizetype fieldCount = m_file->fieldCount(0);
    for (qsizetype row = 1; row < lineCount; ++row) {
        if (m_file->fieldCount(row) != fieldCount) {
            error = tr("Table not consistet. (Tabs/Newlines messed up?)");
            return false;
        }
    }
    if (lineCount == 1) {
        error = tr("Not enough data in file (only a header?)");
        return false;
    }
    return SubjectFile(m_file->header(), m_file->line(1), fileName).checkRequiredFields(error);
}

QString DatParser::conflictWith(const SubjectMap &subjects) const
{
    return LoadedFileIndex(subjects).conflictOf(canonicalPath(), m_keys);
}

bool DatParser::canLoadInto(const SubjectMap &subjects, QString &reason) const
{
    if (!check(reason))
        return false;
    reason = conflictWith(subjects);
    return reason.isEmpty();
}

void DatParser::loadInto(SubjectMap &subjects, JournalAccess journals)
{
    // Rows of two files must never merge into one subject, nor a file's rows
    // be held twice: either would be written into a file at the next save.
    QString reason;
    if (canLoadInto(subjects, reason))
        addTo(subjects, journals);
}

// Rows that hold no subject form one record, as any other subject.
void DatParser::makeRecords()
{
    const SubjectFile firstRecord(m_file->header(), m_file->line(1), fileName);
    const QString name = QFileInfo(fileName).fileName();
    const QStringList subjectIds =
        m_file->groupBySubject(firstRecord.fieldIndex(FieldNames::subject));
    m_keys.reserve(subjectIds.size());
    m_records.reserve(subjectIds.size());
    for (const QString &subjectId : subjectIds) {
        SubjectFile record = firstRecord;
        record.subjectId = subjectId;
        record.rows = m_file->rowsOf(subjectId);
        record.saveStatus = m_context.saves;
        record.setStoryFilter(m_stories);
        m_keys.append({subjectId, name});
        m_records.append(record);
    }
}

void DatParser::findStories()
{
    for (const SubjectFile &record : std::as_const(m_records))
        record.storyRows();
}

// Unless a worker attached the journal before, it is attached here.
void DatParser::addTo(SubjectMap &subjects, JournalAccess journals)
{
    // Only the loaded subjects hold the file: the journal, which the file
    // holds, shares m_records.
    for (qsizetype i = 0; i < m_records.size(); ++i)
        subjects.insert(m_keys.at(i), m_records.at(i))->dataFile = m_file;
    attachJournal(journals);
}

void DatParser::openJournal(int recentChanges)
{
    // The journal may read the shared records on its own thread while this
    // one's are added: found now, its look at their stories only reads.
    findStories();
    if (m_usable && attachJournal(JournalAccess::ReadWrite))
        m_context.history->prefetch(*m_file, recentChanges);
}

bool DatParser::attachJournal(JournalAccess access)
{
    return m_context.history && m_context.history->attach(m_file, m_records, m_stories, access);
}

QString DatParser::canonicalPath() const
{
    return m_file->canonicalPath();
}

QList<SubjectKey> DatParser::subjectKeys() const
{
    return m_keys;
}

bool DatParser::isCurrent() const
{
    return m_file->isCurrent();
}

QString DatParser::unreadableReason(const QString &path)
{
    const QFileInfo file(path);
    // Qt names files by UTF-8 text only: a name of other bytes reaches it
    // with replacement characters, and no file has that name.
    if (!file.exists() && path.contains(QChar::ReplacementCharacter))
        return tr("The file's name is not UTF-8 text, and this program can only open files whose "
                  "names are; rename it (for example with convmv) to load it.");
    if (!file.exists())
        return tr("No such file.");
    if (file.isDir())
        return tr("This is a folder, not a data file.");
    return tr("The file cannot be read, or it is empty.");
}
