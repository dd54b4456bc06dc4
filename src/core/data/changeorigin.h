#pragma once

#include <QString>

// What made a value change, as the change journal names it.
enum class ChangeOrigin
{
    Typing,
    Paste,
    Menu,
    Undo,
    Redo,
    Restore,
    Cli,
    // The story's response and note as first loaded.
    Original,
    // The data file held another value than the journal's last entry (a kill
    // between journal and save, or a change by another program): the file wins.
    Reconcile,
};

namespace ChangeOrigins {

QString name(ChangeOrigin origin);
// The origin of a stored name; Reconcile for a name this version does not know.
ChangeOrigin fromName(const QString &name);

} // namespace ChangeOrigins

// Why a value is set: its origin and, for an undo or a redo, the journal entry
// it takes back or applies again.
struct ChangeCause
{
    // Implicit, so that callers pass a bare origin.
    ChangeCause(ChangeOrigin changeOrigin, qint64 targetEntry = 0)
        : origin(changeOrigin)
        , target(targetEntry)
    {}

    ChangeOrigin origin;
    qint64 target;
};
