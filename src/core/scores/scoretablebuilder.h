#pragma once

#include "core/coding/storyscorer.h"
#include "core/scores/scorelevel.h"
#include "core/scores/scoretable.h"

#include <QList>
#include <QRegExp>
#include <QString>

class MatchDeadline;
class MatchRun;
class SettingsSnapshot;
class SubjectFile;

// Counts the words, sentences and codes of the subjects' stories and lays
// them out at one level: a row per story, per subject (with sums, densities
// and length-corrected residuals) or per sentence. A group's sum is its codes
// scored under the sentence rule in force, as check-codes checks them; its
// raw count of codes stands beside it. Every story counts, also those that
// share a trialcode; a subject without stories has missing cells, never
// zeros. The codes, groups, word count and rule are those of the settings
// the builder is made with.
class ScoreTableBuilder
{
public:
    explicit ScoreTableBuilder(const SettingsSnapshot &settings);

    // Rows in the order of subjects, then of their stories and sentences; no
    // result once the run stopped at a story's time limit.
    ScoreTable build(ScoreLevel level, const QList<const SubjectFile *> &subjects,
                     MatchRun &run) const;

    // A group's name as a column stem: every character other than a letter,
    // a digit or "_" becomes "_".
    static QString columnStem(const QString &groupName);

private:
    struct Code
    {
        QString name;
        QRegExp match;
    };
    struct Group
    {
        QString name;
        QString stem;
        // The group's number in the settings and the scheme.
        int index = 0;
        // Indexes into m_codes.
        QList<int> codes;
    };
    struct StoryCounts
    {
        QList<int> codes;
        // Per group of m_groups: every code, and those scored under the rule.
        QList<int> groupCodes;
        QList<int> groupScored;
        ScoredStory story;
    };

    StoryCounts countStory(const QString &response, const MatchDeadline &deadline,
                           bool wordsPerSentence = false) const;
    void noteRuleBreaks(ScoreTable &table, int breaks, int stories) const;
    void addStoryRows(ScoreTable &table, const QList<const SubjectFile *> &subjects,
                      MatchRun &run) const;
    void addSubjectRows(ScoreTable &table, const QList<const SubjectFile *> &subjects,
                        MatchRun &run) const;
    void addSentenceRows(ScoreTable &table, const QList<const SubjectFile *> &subjects,
                         MatchRun &run) const;
    void addResiduals(ScoreTable &table, int firstGroupColumn) const;

    QList<Code> m_codes;
    QList<Group> m_groups;
    ScoringConventions m_conventions;
    StoryScorer m_scorer;
    // Why the code syntax finds no codes; empty when it finds them.
    QString m_schemeProblem;
};
