#pragma once

#include "core/coding/sentencerule.h"
#include "core/coding/wordcountmethod.h"

#include <QStringList>

// What decides the words, the sentences and the scored codes of a response,
// as the settings hold it at one moment; what an export names when it says
// how its figures were made.
struct ScoringConventions
{
    WordCountMethod wordCount = WordCountMethod::Reader;
    SentenceRule sentenceRule = SentenceRule::OncePerSentence;
    // The abbreviations the scorer added to the program's own list.
    QStringList addedAbbreviations;
};
