#pragma once

#include "core/data/journalaccess.h"
#include "core/data/loadcontext.h"
#include "core/data/loadedfileindex.h"
#include "core/data/subjectfile.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class DatParser;
class QUrl;

// Loads a set of data files into one store of subjects, one file after the
// other, with the same checks wherever files enter the program: a file that
// cannot be read, does not fit, is loaded already or would take subject keys
// that a loaded file holds is refused with its reason. The loaded paths and
// keys are kept in hashes, so that each file costs the same however many were
// loaded before it.
class FileSetLoader
{
    Q_DECLARE_TR_FUNCTIONS(FileSetLoader)

public:
    struct Outcome
    {
        // As given; for something that is no local file, the location as shown.
        QString path;
        // Why the file was not loaded, as the drop reports it (it may span
        // lines); empty when it was loaded.
        QString reason;
        // The keys of the subjects loaded (or, for a check, to be loaded) from the file.
        QList<SubjectKey> subjectKeys;
        // Whether edits could be saved into the file; false for a missing one.
        bool writable = false;
        // False for a location that is no file on this computer.
        bool isLocalFile = true;

        bool isLoaded() const { return reason.isEmpty(); }
        // The name that reports list: the file name, or the location of a non-local one.
        QString shownName() const;
    };

    // Files are loaded into subjects, which may hold subjects already. Only
    // a program that writes the files keeps their journals. The files
    // read report their saves, and find their history, through context.
    explicit FileSetLoader(SubjectMap &subjects, JournalAccess journals = JournalAccess::ReadOnly,
                           const StoryFilter &stories = StoryFilter::defaults(),
                           const LoadContext &context = {});

    // Reads, checks and loads the file at path, its stories under the row
    // filter given.
    Outcome load(const QString &path);
    // Checks and loads a file read before.
    Outcome load(DatParser &parser);
    // The checks of load() without loading: on success the file counts as
    // loaded for the files checked after it.
    Outcome check(const DatParser &parser);

    // Why a file that passed its own checks cannot join the subjects (the same
    // file, or subject keys that another file holds); empty when it can.
    QString conflictOf(const DatParser &parser) const;

    // The outcome for a dropped location that is no local file.
    static Outcome notLocal(const QUrl &url);

private:
    Outcome admit(const DatParser &parser);

    SubjectMap &m_subjects;
    JournalAccess m_journals;
    StoryFilter m_stories;
    LoadContext m_context;
    LoadedFileIndex m_loaded;
};
