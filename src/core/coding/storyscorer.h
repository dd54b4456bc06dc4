#pragma once

#include "core/coding/codechecker.h"
#include "core/coding/scoringconventions.h"
#include "core/coding/wordcounter.h"

#include <QList>
#include <QString>

// One story as the scores see it: its words, its sentences and the codes of
// each group scored under the rule.
struct ScoredStory
{
    int words = 0;
    QList<SentenceSpan> sentences;
    // The words of each sentence; empty unless asked for.
    QList<int> sentenceWords;
    // Codes breaking the rule, as the code checks list them.
    int ruleBreaks = 0;

    // The codes of a group (of the scheme) scored in a sentence: 0 or 1,
    // more only where the rule lets a code count again.
    int scoredIn(int sentence, int group) const { return m_scored.at(sentence * m_groups + group); }
    // The same over the whole story: every code of the group but those
    // breaking the rule.
    int scored(int group) const { return m_storyScored.at(group); }

private:
    friend class StoryScorer;
    int m_groups = 0;
    QList<int> m_scored;
    QList<int> m_storyScored;
};

// Scores stories as check-codes checks them: the same codes, sentences and
// rule, so that the scored sums and the rule's findings never disagree.
class StoryScorer
{
public:
    StoryScorer(const CodeScheme &scheme, const ScoringConventions &conventions);

    // Incomplete once the deadline has passed.
    ScoredStory score(const QString &text, const MatchDeadline &deadline,
                      bool wordsPerSentence) const;

private:
    CodeChecker m_checker;
    WordCounter m_words;
};
