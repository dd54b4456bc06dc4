/*
 * Keeps the steps that can be undone or redone as three lists and moves a step between them as
 * undo and redo entries arrive. Nothing is applied here: nextUndo() and nextRedo() only look, and
 * the step moves once the resulting entry comes in through add(). Steps of earlier runs lie below
 * those of this run.
 */
#include "core/history/undohistory.h"

#include <algorithm>

UndoHistory::UndoHistory(const QString &session)
    : m_session(session)
{}

bool UndoHistory::isUndoable(ChangeOrigin origin)
{
    // Undo and redo entries move existing steps instead of becoming steps themselves.
    return origin != ChangeOrigin::Original && origin != ChangeOrigin::Reconcile &&
           origin != ChangeOrigin::Undo && origin != ChangeOrigin::Redo;
}

std::optional<UndoHistory::Step> UndoHistory::take(QList<Step> &steps, const QString &filePath,
                                                   qint64 id)
{
    const auto found = std::find_if(steps.begin(), steps.end(), [&](const Step &step) {
        // The id counts only together with the file, since one list mixes steps of several
        // journals.
        return step.entry.id == id && step.filePath == filePath;
    });
    if (found == steps.end())
        return std::nullopt;
    Step step = *found;
    steps.erase(found);
    return step;
}

void UndoHistory::replay(const QString &filePath, const QList<HistoryEntry> &entries)
{
    QList<Step> undoable;
    QList<Step> undone;
    for (const HistoryEntry &entry : entries) {
        // With entries 1 typing, 2 paste and 3 undo of 2, only 1 stays undoable; a further redo of
        // 2 brings 2 back. Whatever is left in undone is discarded, so Redo does not reach into
        // earlier runs.
        if (entry.origin == ChangeOrigin::Undo) {
            if (const auto step = take(undoable, filePath, entry.target))
                undone.append(*step);
        } else if (entry.origin == ChangeOrigin::Redo) {
            if (auto step = take(undone, filePath, entry.target)) {
                // The step takes the time of its redo, so that the sort below places it where it
                // was last applied.
                step->entry.time = entry.time;
                undoable.append(*step);
            }
        } else if (isUndoable(entry.origin)) {
            undoable.append({filePath, entry});
        }
    }
    m_earlier += undoable;
    // Merges the files into one sequence. Times of the same format sort correctly as text, and
    // equal times keep their order.
    std::stable_sort(m_earlier.begin(), m_earlier.end(),
                     [](const Step &a, const Step &b) { return a.entry.time < b.entry.time; });
}

void UndoHistory::add(const QString &filePath, const HistoryEntry &entry)
{
    if (entry.origin == ChangeOrigin::Undo) {
        auto step = take(m_current, filePath, entry.target);
        if (!step)
            step = take(m_earlier, filePath, entry.target);
        if (step)
            m_redo.append(*step);
        return;
    }
    if (entry.origin == ChangeOrigin::Redo) {
        if (const auto step = take(m_redo, filePath, entry.target))
            m_current.append(*step);
        return;
    }
    if (!isUndoable(entry.origin))
        return;
    // A growing typing burst replaces its former version, so that one undo takes back the whole
    // burst.
    take(m_current, filePath, entry.id);
    m_current.append({filePath, entry});
    // A new change ends the chain of undone steps; their texts may no longer fit what is there
    // now.
    m_redo.clear();
}

void UndoHistory::forget(const QString &filePath)
{
    for (QList<Step> *steps : {&m_earlier, &m_current, &m_redo}) {
        steps->erase(std::remove_if(steps->begin(), steps->end(),
                                    [&](const Step &step) { return step.filePath == filePath; }),
                     steps->end());
    }
}

void UndoHistory::drop(const Step &step)
{
    for (QList<Step> *steps : {&m_earlier, &m_current, &m_redo})
        take(*steps, step.filePath, step.entry.id);
}

std::optional<UndoHistory::Step> UndoHistory::nextUndo() const
{
    if (!m_current.isEmpty())
        return m_current.last();
    if (!m_earlier.isEmpty())
        return m_earlier.last();
    return std::nullopt;
}

std::optional<UndoHistory::Step> UndoHistory::nextRedo() const
{
    if (m_redo.isEmpty())
        return std::nullopt;
    return m_redo.last();
}

bool UndoHistory::isFromEarlierRun(const Step &step) const
{
    // The list does not tell: an earlier run's step that is undone and redone now moves to
    // m_current but keeps its old session.
    return step.entry.session != m_session;
}
