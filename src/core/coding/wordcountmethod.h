#pragma once

#include <QString>

// How the scores count the words of a response.
enum class WordCountMethod
{
    // As a reader counts: Unicode's word boundaries, a piece with a letter or
    // a digit is a word ("don't", "3,000" and "e.g." one each), a Chinese or
    // Japanese ideograph one word on its own.
    Reader,
    // Runs of letters only: numbers are no words and an apostrophe splits,
    // as the public database of expert-coded stories counts.
    LetterRuns,
};

namespace WordCountMethods {

// The value stored in the settings ("reader", "letterRuns").
QString settingsValue(WordCountMethod method);

// The method of a stored value; the default method for any other value.
WordCountMethod fromSettingsValue(const QString &value);

} // namespace WordCountMethods
