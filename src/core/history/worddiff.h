#pragma once

#include <QList>
#include <QString>

// The words that make one text out of another: kept, removed and added, in
// reading order (a longest common sequence of the blank-separated words).
namespace WordDiff {

struct Part
{
    enum Kind
    {
        Kept,
        Removed,
        Added,
    };
    Kind kind;
    QString word;

    friend bool operator==(const Part &a, const Part &b)
    {
        return a.kind == b.kind && a.word == b.word;
    }
};

QList<Part> between(const QString &from, const QString &to);

} // namespace WordDiff
