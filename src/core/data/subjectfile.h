#pragma once

#include "core/data/changeorigin.h"
#include "core/data/storyfilter.h"
#include "core/data/storykey.h"
#include "core/data/subjectkey.h"
#include "core/data/subjectrows.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class DataFile;
class SaveStatus;

// The in-memory record of one subject: the data file's header, the subject's
// rows in file order and the path of the file they came from. A plain value
// type: copies share their containers until one side changes.
class SubjectFile
{
public:
    SubjectFile() = default;
    SubjectFile(const QStringList &header, const QStringList &firstRow, const QString &filePath);

    bool checkRequiredFields(QString &error) const;

    int fieldIndex(const QString &name) const;
    int storyCount() const;
    // Whether the row filter took longer than its time limit on this
    // subject's rows, so that the stories are those of the rows before.
    bool storyFilterStopped() const;
    bool storyFilterStopped(const StoryFilter &filter) const;
    const QStringList &story(int i) const;
    QStringList &storyForWrite(int i);
    int storyIndexOf(const QString &field, const QString &value) const;
    // The n-th story (0-based) whose field holds value exactly, or -1.
    int storyIndexOf(const QString &field, const QString &value, int occurrence) const;
    QString value(int i, const QString &field) const;
    bool matches(int i, const QString &text) const;
    // Whether matches() holds for any story, in one walk over the rows.
    bool anyStoryMatches(const QString &text) const;

    // Whether the subject is marked as scored: its first story says so.
    bool isScored() const;
    // The same under filter, read once for many subjects.
    bool isScored(const StoryFilter &filter) const;
    bool hasNote(int i) const;
    bool hasAnyNote() const;

    // The journal of the data file records a changed value before it is
    // saved; cause says why it changed.
    void setValue(int i, const QString &field, const QString &value,
                  const ChangeCause &cause = ChangeOrigin::Menu);
    // Writes the record into its data file and reports to saveStatus (or,
    // without one, logs a failure); where the file saves in the background,
    // hands the record over and returns.
    void save();

    // Removes a column from this subject. While a row of another subject of
    // the same file keeps a value in it, only this subject's cells are
    // cleared. The journal records every story value removed; nothing is
    // written until save().
    void removeField(const QString &field, const ChangeCause &cause = ChangeOrigin::Menu);

    // How the journal knows story i; invalid for a story that does not exist.
    StoryKey storyKey(int i) const;
    // The story the key names, or -1.
    int storyOf(const StoryKey &key) const;
    // Which rows are stories: the row filter of the settings this record was
    // loaded or last updated with (the defaults until then).
    const StoryFilter &storyFilter() const { return m_storyFilter; }
    void setStoryFilter(const StoryFilter &filter) { m_storyFilter = filter; }
    // The indexes in rows of the stories, found again only when the rows, the
    // header or the row filter have changed since the last call: a
    // lookup by story number costs no walk over the rows.
    const QList<qsizetype> &storyRows() const;
    // The same under another filter.
    const QList<qsizetype> &storyRows(const StoryFilter &filter) const;
    // The key of every story, in story order.
    QList<StoryKey> storyKeys() const;
    QList<StoryKey> storyKeys(const StoryFilter &filter) const;
    // The next typing into this record's data file starts a journal entry of its own.
    void endTypingBurst() const;

    QString subjectId;
    QStringList header;
    SubjectRows rows;
    QStringList emptyRow;
    QString filePath;

    // The data file this record was loaded from, shared by every record of
    // that file; null for scratch records that were never loaded.
    QSharedPointer<DataFile> dataFile;
    // Where its saves report: the status of the program that loaded it,
    // which outlives the record; null for nobody.
    SaveStatus *saveStatus = nullptr;

private:
    // Which rows are stories under the row-filter settings they were found with.
    struct StoryRows
    {
        StoryFilter filter;
        quint64 rowsRevision = 0;
        const QString *headerData = nullptr;
        qsizetype headerSize = -1;
        bool cellsChanged = true;
        QList<qsizetype> rows;
        bool filterStopped = false;
    };

    // The index in rows of story i, or -1.
    qsizetype rowOfStory(int i) const;

    StoryFilter m_storyFilter = StoryFilter::defaults();
    mutable StoryRows m_storyRows;
    void journal(int i, const QString &field, const QString &before, const QString &after,
                 const ChangeCause &cause) const;
};

using SubjectMap = QMap<SubjectKey, SubjectFile>;
