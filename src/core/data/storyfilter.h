#pragma once

#include <QString>

// Which rows of a subject are stories: those whose cell in field matches
// regExp, as the row-filter settings say.
struct StoryFilter
{
    QString field;
    QString regExp;

    // As a first start has it.
    static StoryFilter defaults();

    bool isEmpty() const { return field.isEmpty(); }
    friend bool operator==(const StoryFilter &a, const StoryFilter &b)
    {
        return a.field == b.field && a.regExp == b.regExp;
    }
};
