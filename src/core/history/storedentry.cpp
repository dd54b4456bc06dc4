#include "core/history/storedentry.h"

#include "core/history/textdelta.h"

#include <QCryptographicHash>

namespace {

// Each link costs a read of the entry it leads to: a before is stored whole
// again after this many, so that reading any entry stays cheap.
constexpr int longestChain = 16;
// Shorter texts gain nothing from zlib's header and checksum.
constexpr qsizetype compressFrom = 64;
constexpr qsizetype digestBytes = 16;

// Empty text keeps the columns NOT NULL.
QVariant plain(const QString &text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

QVariant pack(const QString &text, bool *compressed)
{
    const QByteArray utf8 = text.toUtf8();
    *compressed = false;
    if (utf8.size() >= compressFrom) {
        QByteArray packed = qCompress(utf8);
        if (packed.size() < utf8.size()) {
            *compressed = true;
            return packed;
        }
    }
    return plain(text);
}

// zlib's checksum tells a damaged value; no text is compressed empty.
std::optional<QString> unpack(const QVariant &value, bool compressed)
{
    if (!compressed)
        return value.toString();
    const QByteArray utf8 = qUncompress(value.toByteArray());
    if (utf8.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(utf8);
}

} // namespace

StoredEntry StoredEntry::of(const HistoryEntry &entry, const std::optional<Previous> &previous)
{
    StoredEntry stored;
    if (entry.origin == ChangeOrigin::Original) {
        // Its before is its after.
        stored.valueBefore = plain(QString());
        bool compressed = false;
        stored.valueAfter = pack(entry.after, &compressed);
        stored.packing = compressed ? AfterCompressed : 0;
        stored.afterDigest = digestOf(entry.after);
        return stored;
    }
    // A text no longer than its digest is stored as it is.
    const QByteArray beforeDigest = digestOf(entry.before);
    if (previous && previous->depth < longestChain && previous->afterDigest == beforeDigest &&
        entry.before.toUtf8().size() > digestBytes) {
        stored.packing = BeforeLinked;
        stored.beforeOf = previous->id;
        stored.depth = previous->depth + 1;
        stored.valueBefore = beforeDigest;
    } else {
        bool compressed = false;
        stored.valueBefore = pack(entry.before, &compressed);
        stored.packing = compressed ? BeforeCompressed : 0;
    }
    stored.setAfter(entry.before, entry.after);
    return stored;
}

void StoredEntry::setAfter(const QString &before, const QString &after)
{
    packing &= ~(AfterCompressed | AfterChanged);
    afterDigest = digestOf(after);
    const TextDelta delta = TextDelta::between(before, after);
    const bool keepsSome = delta.prefix + delta.suffix > 0;
    bool compressed = false;
    valueAfter = pack(keepsSome ? delta.middle : after, &compressed);
    afterPrefix = keepsSome ? delta.prefix : 0;
    afterSuffix = keepsSome ? delta.suffix : 0;
    packing |= (keepsSome ? AfterChanged : 0) | (compressed ? AfterCompressed : 0);
}

std::optional<QString> StoredEntry::before(const std::optional<QString> &linkedAfter) const
{
    if (!(packing & BeforeLinked))
        return unpack(valueBefore, packing & BeforeCompressed);
    if (!linkedAfter || digestOf(*linkedAfter) != valueBefore.toByteArray())
        return std::nullopt;
    return linkedAfter;
}

std::optional<QString> StoredEntry::after(const QString &before) const
{
    std::optional<QString> after = unpack(valueAfter, packing & AfterCompressed);
    if (after && (packing & AfterChanged))
        after = TextDelta{afterPrefix, afterSuffix, *after}.appliedTo(before);
    // Only entries of earlier versions go without a digest.
    if (!after || (!afterDigest.isEmpty() && digestOf(*after) != afterDigest))
        return std::nullopt;
    return after;
}

QByteArray StoredEntry::digestOf(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).left(digestBytes);
}
