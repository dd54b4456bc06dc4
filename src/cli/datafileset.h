#pragma once

#include "core/data/document.h"
#include "core/data/filesetloader.h"
#include "core/data/journalaccess.h"
#include "core/data/savestatus.h"
#include "core/data/subjectfile.h"
#include "core/history/historystatus.h"
#include "core/history/journalattacher.h"

#include <QList>
#include <QString>
#include <QStringList>

class ChangeJournal;

// The data files named on the command line, read, checked and loaded one after
// the other by the loader a drop on the subject list uses. Their saves and
// journals report to this set's own status objects.
class DataFileSet
{
public:
    DataFileSet();
    DataFileSet(const DataFileSet &) = delete;
    DataFileSet &operator=(const DataFileSet &) = delete;

    // As the loader gives it, with the path as given on the command line and
    // the reason on one line.
    using Outcome = FileSetLoader::Outcome;

    void load(const QStringList &paths, JournalAccess journals, const StoryFilter &stories);

    const QList<Outcome> &outcomes() const { return m_outcomes; }
    bool allLoaded() const;
    // "<path>: <reason>" on standard error for each file that was not loaded.
    void reportFailures() const;

    // A reason of the drop report on one line: "File not compatible:" and its
    // line per missing field become one line.
    static QString singleLineReason(const QString &reason);

    const SubjectMap &subjects() const { return m_document.subjects(); }
    // Every change of a subject goes through the document.
    Document &document() { return m_document; }
    // How the saves of the loaded files went.
    SaveStatus &saveStatus() { return m_saveStatus; }
    // The change journal of a loaded file, or null (not loaded, or no subject).
    ChangeJournal *journalOf(const Outcome &outcome) const;
    // The subjects in the order the subject list shows them.
    QList<const SubjectFile *> subjectList() const;

private:
    // Before the document, whose files report to them until they go.
    SaveStatus m_saveStatus;
    HistoryStatus m_historyStatus;
    JournalAttacher m_journals;
    Document m_document;
    QList<Outcome> m_outcomes;
};
