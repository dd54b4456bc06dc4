#pragma once

#include <QString>

#include <optional>

// What a change made of a text: the lengths of the start and the end it
// kept, and what it put between them. A typing burst changes a few letters
// of a long story; the journal keeps those.
struct TextDelta
{
    int prefix = 0;
    int suffix = 0;
    QString middle;

    static TextDelta between(const QString &before, const QString &after);
    // Empty when before is too short to be the text the delta was made from.
    std::optional<QString> appliedTo(const QString &before) const;
};
