#pragma once

#include "core/history/historyentry.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// How the journal stores the texts of an entry: an original once; a before
// that is the after of the field's previous entry as a link to that entry;
// an after as what changed of its before; long texts compressed. Digests
// of the linked text and of the after make a damaged or missing link, or a
// change applied to the wrong text, an entry that cannot be read, never a
// wrong text. Entries of earlier versions hold both texts as they are and
// no digest; they read as they always did.
struct StoredEntry
{
    enum Packing
    {
        BeforeCompressed = 1,
        AfterCompressed = 2,
        // valueBefore holds the digest of the after of entry beforeOf.
        BeforeLinked = 4,
        // valueAfter holds what replaced the middle of the before.
        AfterChanged = 8,
    };

    // The last entry of the field, which a new one may link to.
    struct Previous
    {
        qint64 id = 0;
        int depth = 0;
        QByteArray afterDigest;
    };

    int packing = 0;
    qint64 beforeOf = 0;
    // How many links lead from this entry to a before stored whole.
    int depth = 0;
    int afterPrefix = 0;
    int afterSuffix = 0;
    QVariant valueBefore;
    QVariant valueAfter;
    QByteArray afterDigest;

    static StoredEntry of(const HistoryEntry &entry, const std::optional<Previous> &previous);
    // The after of an entry whose before stays, as when a typing burst goes on.
    void setAfter(const QString &before, const QString &after);

    // linkedAfter is the after of entry beforeOf where the before is linked.
    std::optional<QString> before(const std::optional<QString> &linkedAfter) const;
    // Of an original, whose before is its after, with an empty before.
    std::optional<QString> after(const QString &before) const;

    static QByteArray digestOf(const QString &text);
};
