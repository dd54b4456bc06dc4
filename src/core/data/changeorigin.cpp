/*
 * Maps change origins to their stored names and back through one table, built on first use.
 */
#include "core/data/changeorigin.h"

#include <QHash>

namespace ChangeOrigins {

namespace {

const QHash<ChangeOrigin, QString> &names()
{
    // An origin without an entry here gets an empty name, which fromName() turns into Reconcile.
    static const QHash<ChangeOrigin, QString> table = {
        {ChangeOrigin::Typing, QStringLiteral("typing")},
        {ChangeOrigin::Paste, QStringLiteral("paste")},
        {ChangeOrigin::Menu, QStringLiteral("menu")},
        {ChangeOrigin::Undo, QStringLiteral("undo")},
        {ChangeOrigin::Redo, QStringLiteral("redo")},
        {ChangeOrigin::Restore, QStringLiteral("restore")},
        {ChangeOrigin::Cli, QStringLiteral("cli")},
        {ChangeOrigin::Original, QStringLiteral("original")},
        {ChangeOrigin::Reconcile, QStringLiteral("reconcile")},
    };
    return table;
}

} // namespace

QString name(ChangeOrigin origin)
{
    return names().value(origin);
}

ChangeOrigin fromName(const QString &name)
{
    // A reverse lookup that walks the table, so two origins must not share a name.
    return names().key(name, ChangeOrigin::Reconcile);
}

} // namespace ChangeOrigins
