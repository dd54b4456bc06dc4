#pragma once

#include "core/data/journalaccess.h"
#include "core/data/loadcontext.h"
#include "core/data/subjectfile.h"

#include <QCoreApplication>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

// Reads one Inquisit data file at construction, decides whether it can be
// used, and turns its rows into subject records, all at once, so that a
// worker thread can do it and the window's thread only adds the records.
// Lives for the handling of one file.
class DatParser
{
    Q_DECLARE_TR_FUNCTIONS(DatParser)

public:
    // The records take stories as the row filter of the settings says; they
    // are found at once, on the thread that parses, rather than at their
    // first look on the window's. The file reports its saves, and finds its
    // history, through context.
    explicit DatParser(const QString &fileName,
                       const StoryFilter &stories = StoryFilter::defaults(),
                       const LoadContext &context = {});

    bool check(QString &error) const;
    // Finds every subject's stories now, where a load would find them at its
    // first look: a worker reading files spares the window that.
    void findStories();
    // Why this file cannot join the subjects already loaded (the same file, or
    // subject keys that another file holds); empty when it can.
    QString conflictWith(const SubjectMap &subjects) const;
    // Both of the above: whether this file can join subjects; otherwise reason
    // says why (empty, as check() leaves it, for a file that could not be read).
    bool canLoadInto(const SubjectMap &subjects, QString &reason) const;
    // Adds the file's subjects when canLoadInto() passes; a file set loads
    // many files at less cost through FileSetLoader. Only a program that
    // writes the file asks to keep its journal.
    void loadInto(SubjectMap &subjects, JournalAccess journals = JournalAccess::ReadOnly);
    // Adds the file's subjects without checking them again (FileSetLoader
    // checks a set of files at less cost) and, unless a worker attached it
    // before, the file's journal.
    void addTo(SubjectMap &subjects, JournalAccess journals);

    // The subject keys this file's rows would be stored under, in first-row order.
    QList<SubjectKey> subjectKeys() const;
    // Empty when the file did not exist when it was read.
    QString canonicalPath() const;
    // Whether the file on disk is still the one that was read.
    bool isCurrent() const;
    // Attaches the file's change journal for the window, which writes, and
    // reads the last recentChanges changes of an existing one on this thread,
    // then lets go of it there: a worker does the journal's work of a load,
    // and the thread that adds the records opens it again at its use.
    void openJournal(int recentChanges);

    // For reports that name a reason for every file, also for one that the
    // reader could not use at all and check() leaves without one.
    static QString unreadableReason(const QString &path);

    // The whole table, every cell decoded: what loading does not need to hold.
    QList<QStringList> table() const;
    QString fileName;

private:
    // Attaches the journal, once per file, where the load hands a history in.
    bool attachJournal(JournalAccess access);
    bool runCheck(QString &error) const;
    void makeRecords();

    QSharedPointer<DataFile> m_file;
    StoryFilter m_stories;
    LoadContext m_context;
    bool m_usable = false;
    // Empty when the check passed or found no reason.
    QString m_checkError;
    QList<SubjectKey> m_keys;
    QList<SubjectFile> m_records;
};
