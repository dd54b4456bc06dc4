#pragma once

#include "core/data/edit.h"
#include "core/data/filesetloader.h"
#include "core/data/journalaccess.h"
#include "core/data/loadcontext.h"
#include "core/data/subjectfile.h"
#include "core/data/subjecthandle.h"

#include <QHash>
#include <QList>

#include <functional>

class DatParser;

// The loaded subjects of a program and the one way to change them. Each
// subject has a handle that names it while it stays loaded; records are lent
// for reading only, for as long as nothing is loaded or removed. Every change
// goes through apply(), which records it in the history of the subject's data
// file and has the file saved.
class Document
{
public:
    enum class Result
    {
        Applied,
        // The handle names no loaded subject: it was removed, or loaded anew.
        SubjectGone,
        // The subject has no such story.
        NoSuchStory,
        // A field to remove that the subject does not have.
        NothingToChange,
    };

    Document() = default;
    // Two stores of the same records would each save them into their files.
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;
    Document(Document &&) = default;
    Document &operator=(Document &&) = default;

    const SubjectMap &subjects() const { return m_subjects; }

    // What the files loaded from now on report their saves to and find their
    // history through; it outlives them.
    LoadContext loadContext() const { return m_context; }
    void setLoadContext(const LoadContext &context) { m_context = context; }

    // Null for a key that is not loaded.
    SubjectHandle handleOf(const SubjectKey &key) const;
    // A default key for a handle that is refused.
    SubjectKey keyOf(SubjectHandle subject) const;
    // The record, for reading now; null for a handle that is refused. Not to
    // be kept: loading or removing subjects may move it.
    const SubjectFile *find(SubjectHandle subject) const;

    // Loads through one loader whatever load hands it; the subjects added get
    // handles of their own.
    // Paths given to the loader are read with their stories under stories.
    void load(JournalAccess journals, const StoryFilter &stories,
              const std::function<void(FileSetLoader &)> &load);
    // Loads one file read before, with the checks of a file set.
    FileSetLoader::Outcome load(DatParser &parser,
                                JournalAccess journals = JournalAccess::ReadOnly);
    // Their handles are refused from then on. Saves handed to a worker
    // before still write their values.
    void remove(const QList<SubjectKey> &keys);
    // Returns once every save of the loaded subjects is written and reported.
    void finishSaves();
    // Which rows of every subject are stories, as the row filter says; no
    // value changes.
    void setStoryFilter(const StoryFilter &stories);

    // The value is recorded in the history of the subject's data file, then
    // stored and saved (in the background where the file saves so); a row
    // break in it becomes a blank, as the file will hold it. A removal
    // records every story value that goes, and is written at once.
    Result apply(const Edit &edit);
    // Writes the subject into its data file again, as its last edit did (to
    // retry a save that failed).
    Result save(SubjectHandle subject);

private:
    SubjectFile *record(SubjectHandle subject);
    void giveHandles();

    LoadContext m_context;
    SubjectMap m_subjects;
    QHash<SubjectKey, SubjectHandle> m_handles;
    QHash<SubjectHandle, SubjectKey> m_keys;
};
