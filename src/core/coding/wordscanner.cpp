/*
 * Feeds a whole text, unit by unit, through one fresh scanner.
 */
#include "core/coding/wordscanner.h"

int WordScanner::count(QStringView text)
{
    WordScanner scanner;
    for (const QChar unit : text)
        scanner.add(kindOf(unit.unicode()));
    return scanner.words();
}
