#include "core/coding/wordscanner.h"

namespace {

// Most stories are ASCII: their units are told apart without Unicode's tables.
bool isWordUnit(QChar unit)
{
    const char16_t code = unit.unicode();
    if (code < 128) {
        return (code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z') ||
               (code >= u'0' && code <= u'9') || code == u'_';
    }
    return unit.isLetterOrNumber() || unit.isMark();
}

bool isBlank(QChar unit)
{
    const char16_t code = unit.unicode();
    if (code < 128)
        return code == u' ' || (code >= u'\t' && code <= u'\r');
    return unit.isSpace();
}

} // namespace

// Within a run of non-blanks, every boundary but the last one starts a match,
// and the last one ends the longest of them; a run with one boundary or none
// holds no match. The end of a run is a boundary when its last unit is a word
// unit, since a blank or the end of the text follows.
int WordScanner::count(QStringView text)
{
    int words = 0;
    int boundariesInRun = 0;
    bool previousIsWord = false;
    bool inRun = false;
    for (const QChar unit : text) {
        const bool isWord = isWordUnit(unit);
        if (isBlank(unit)) {
            if (inRun)
                words += qMax(0, boundariesInRun + (previousIsWord ? 1 : 0) - 1);
            inRun = false;
            boundariesInRun = 0;
        } else {
            if (isWord != previousIsWord)
                ++boundariesInRun;
            inRun = true;
        }
        previousIsWord = isWord;
    }
    if (inRun)
        words += qMax(0, boundariesInRun + (previousIsWord ? 1 : 0) - 1);
    return words;
}
