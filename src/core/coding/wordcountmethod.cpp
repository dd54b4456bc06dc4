/*
 * Turns the word count method into its settings text and back.
 */
#include "core/coding/wordcountmethod.h"

namespace WordCountMethods {

QString settingsValue(WordCountMethod method)
{
    return method == WordCountMethod::LetterRuns ? QStringLiteral("letterRuns")
                                                 : QStringLiteral("reader");
}

WordCountMethod fromSettingsValue(const QString &value)
{
    // Comparing with settingsValue() keeps the stored spelling in one place; an empty value gives
    // Reader.
    return value == settingsValue(WordCountMethod::LetterRuns) ? WordCountMethod::LetterRuns
                                                               : WordCountMethod::Reader;
}

} // namespace WordCountMethods
