// The one-pass word scanner against the pattern it stands in for, on any
// text: both must count the same, whatever the characters (blanks of every
// kind, marks, digits, punctuation, lone surrogates).
//
// Input: UTF-16 code units, two bytes each (an odd last byte is dropped), so
// that any unit, valid character or not, can be reached.

#include "core/coding/codepatterns.h"
#include "core/coding/wordscanner.h"
#include "core/data/matchdeadline.h"
#include "fuzztesting.h"

#include <QRegExp>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace FuzzTesting;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString text;
    text.reserve(qsizetype(size / 2));
    for (size_t i = 0; i + 1 < size; i += 2)
        text.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
    // The rule the word count followed before the scanner.
    static const QRegExp wordPattern(QStringLiteral("\\b(\\S+)\\b"), Qt::CaseSensitive,
                                     QRegExp::RegExp);
    const MatchDeadline deadline;
    const int expected = CodePatterns::countMatchStarts(wordPattern, text, deadline);
    // A count cut short by the time limit proves nothing.
    if (deadline.hasPassed())
        return 0;
    const int counted = WordScanner::count(text);
    if (counted != expected)
        std::fprintf(stderr, "pattern %d, scanner %d\n", expected, counted);
    require(counted == expected, "the word scanner counts otherwise than the word pattern");
    return 0;
}
