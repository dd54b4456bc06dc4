/*
 * Keeps the loaded subjects in one map by key, beside two tables that lead from key to handle and
 * back. A lookup by handle goes through both steps, handle to key and key to record, so a removed
 * subject's handle already fails at the first. Loading lets a FileSetLoader write straight into
 * the map and then names the newcomers; removal clears the map and both tables together, and the
 * three must stay in step.
 */
#include "core/data/document.h"

#include "core/data/datafile.h"
#include "core/data/datparser.h"

#include <QSet>

#include <atomic>

SubjectHandle Document::handleOf(const SubjectKey &key) const
{
    return m_handles.value(key);
}

SubjectKey Document::keyOf(SubjectHandle subject) const
{
    return m_keys.value(subject);
}

const SubjectFile *Document::find(SubjectHandle subject) const
{
    const auto key = m_keys.constFind(subject);
    if (key == m_keys.cend())
        return nullptr;
    const auto found = m_subjects.constFind(*key);
    return found == m_subjects.cend() ? nullptr : &found.value();
}

SubjectFile *Document::record(SubjectHandle subject)
{
    const auto key = m_keys.constFind(subject);
    if (key == m_keys.cend())
        return nullptr;
    const auto found = m_subjects.find(*key);
    return found == m_subjects.end() ? nullptr : &found.value();
}

void Document::load(JournalAccess journals, const StoryFilter &stories,
                    const std::function<void(FileSetLoader &)> &load)
{
    FileSetLoader loader(m_subjects, journals, stories, m_context);
    load(loader);
    // Must follow the callback: until then the subjects it added are in the map but no handle
    // leads to them.
    giveHandles();
}

void Document::setStoryFilter(const StoryFilter &stories)
{
    for (SubjectFile &subject : m_subjects)
        subject.setStoryFilter(stories);
}

FileSetLoader::Outcome Document::load(DatParser &parser, JournalAccess journals)
{
    FileSetLoader::Outcome outcome;
    // A file read before has its stories already.
    load(journals, StoryFilter::defaults(),
         [&](FileSetLoader &loader) { outcome = loader.load(parser); });
    return outcome;
}

// A handle is never given twice in a run, so that one kept from before a
// removal cannot name the subject loaded in its place, nor one of another
// document a subject of this one.
void Document::giveHandles()
{
    // Shared by all documents and atomic, so that two threads loading into different documents
    // cannot draw the same number; the first handle gets 1.
    static std::atomic<quint64> lastId{0};
    for (auto it = m_subjects.cbegin(); it != m_subjects.cend(); ++it) {
        // Subjects of earlier loads keep their handles, so those held elsewhere stay valid across
        // a load.
        if (m_handles.contains(it.key()))
            continue;
        const SubjectHandle handle(++lastId);
        m_handles.insert(it.key(), handle);
        m_keys.insert(handle, it.key());
    }
}

void Document::remove(const QList<SubjectKey> &keys)
{
    for (const SubjectKey &key : keys) {
        m_subjects.remove(key);
        // take() empties one table and yields the handle to erase from the other.
        m_keys.remove(m_handles.take(key));
    }
}

void Document::finishSaves()
{
    // The subjects of one file share its DataFile: with 40 subjects from one file, finishSaves()
    // runs once, not 40 times.
    QSet<const DataFile *> finished;
    for (const SubjectFile &subject : std::as_const(m_subjects)) {
        if (subject.dataFile && !finished.contains(subject.dataFile.get())) {
            finished.insert(subject.dataFile.get());
            subject.dataFile->finishSaves();
        }
    }
}

Document::Result Document::apply(const Edit &edit)
{
    SubjectFile *subject = record(edit.subject);
    if (!subject)
        return Result::SubjectGone;
    switch (edit.kind) {
    case Edit::SetValue:
        // With 3 stories, 0 to 2 pass; -1 and 3 are refused before the record is touched.
        if (edit.story < 0 || edit.story >= subject->storyCount())
            return Result::NoSuchStory;
        subject->setValue(edit.story, edit.field, edit.value, edit.cause);
        return Result::Applied;
    case Edit::RemoveField:
        // An absent field returns here, before save(), so the file is not rewritten for nothing.
        if (subject->fieldIndex(edit.field) == -1)
            return Result::NothingToChange;
        subject->removeField(edit.field, edit.cause);
        subject->save();
        return Result::Applied;
    }
    return Result::NothingToChange;
}

Document::Result Document::save(SubjectHandle subject)
{
    SubjectFile *found = record(subject);
    if (!found)
        return Result::SubjectGone;
    found->save();
    return Result::Applied;
}
