#pragma once

#include "core/history/historyentry.h"

#include <QList>
#include <QString>

#include <optional>

// Which journal entry Undo takes back next and which one Redo applies again,
// across every loaded data file, stories and subjects. Fed with the entries
// of earlier runs when a file is loaded and with every entry as it is
// recorded; an undo or a redo entry names the entry it acts on, so the
// journal alone tells what can still be undone after a restart.
class UndoHistory
{
public:
    struct Step
    {
        QString filePath;
        HistoryEntry entry;
    };

    // Changes of earlier runs that Undo can reach, per data file.
    static constexpr int replayedChanges = 1000;

    explicit UndoHistory(const QString &session);

    // The entries of earlier runs of a file, oldest first.
    void replay(const QString &filePath, const QList<HistoryEntry> &entries);
    // An entry just recorded; a typing burst comes again with its id each time it grows.
    void add(const QString &filePath, const HistoryEntry &entry);
    // The file left the subject list.
    void forget(const QString &filePath);
    // A step that cannot be applied (its story is gone).
    void drop(const Step &step);

    std::optional<Step> nextUndo() const;
    std::optional<Step> nextRedo() const;
    // Whether the step was made by an earlier run of the program.
    bool isFromEarlierRun(const Step &step) const;

private:
    static bool isUndoable(ChangeOrigin origin);
    static std::optional<Step> take(QList<Step> &steps, const QString &filePath, qint64 id);

    QString m_session;
    // Steps of earlier runs, oldest first by time; this run's steps after them.
    QList<Step> m_earlier;
    QList<Step> m_current;
    QList<Step> m_redo;
};
