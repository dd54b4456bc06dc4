#pragma once

#include <QStringView>

// Counts the words of a text in one pass, exactly as often as the pattern
// \b(\S+)\b matches when its search resumes one character after each match
// start: once for each word boundary inside or at the start of a run of
// non-blank characters that has a later word boundary in the same run. So
// "a-b" counts 3 (at "a", "-" and "b"), ".." counts 0, "x." counts 1.
// Characters are UTF-16 units, word characters letters, digits, marks and
// "_", as for the pattern.
class WordScanner
{
public:
    static int count(QStringView text);
};
