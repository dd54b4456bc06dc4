#include "core/history/textdelta.h"

#include <algorithm>

// The kept start and end never split a surrogate pair: half a letter would
// not survive being stored as UTF-8.
TextDelta TextDelta::between(const QString &before, const QString &after)
{
    const int shorter = int(std::min(before.size(), after.size()));
    int prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    if (prefix > 0 && before.at(prefix - 1).isHighSurrogate())
        --prefix;
    int suffix = 0;
    while (suffix < shorter - prefix &&
           before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    if (suffix > 0 && before.at(before.size() - suffix).isLowSurrogate())
        --suffix;
    return {prefix, suffix, after.mid(prefix, after.size() - prefix - suffix)};
}

std::optional<QString> TextDelta::appliedTo(const QString &before) const
{
    if (prefix < 0 || suffix < 0 || qsizetype(prefix) + suffix > before.size())
        return std::nullopt;
    return before.left(prefix) + middle + before.right(suffix);
}
