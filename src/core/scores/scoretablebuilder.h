#pragma once

#include "core/coding/storycounter.h"
#include "core/coding/storyscorer.h"
#include "core/scores/scorelevel.h"
#include "core/scores/scoretable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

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

    // A row as soon as it is made, with the table's columns (complete from
    // the first row on) beside it.
    using RowSink = std::function<void(const ScoreTable &table, const QVariantList &row)>;
    // Whether a level's rows can be handed out as they are made: not those
    // of subjects, whose residuals need every row.
    static bool streams(ScoreLevel level) { return level != ScoreLevel::Subject; }
    // The same with the rows of a streaming level handed to take and not kept
    // in the table. Once the run stopped, the rows taken are no result.
    ScoreTable build(ScoreLevel level, const QList<const SubjectFile *> &subjects, MatchRun &run,
                     const RowSink &take) const;

    // A group's name as a column stem: every character other than a letter,
    // a digit or "_" becomes "_".
    static QString columnStem(const QString &groupName);

private:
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
    void addStoryRows(ScoreTable &table, const QList<const SubjectFile *> &subjects, MatchRun &run,
                      const RowSink &take) const;
    void addSubjectRows(ScoreTable &table, const QList<const SubjectFile *> &subjects,
                        MatchRun &run) const;
    void addSentenceRows(ScoreTable &table, const QList<const SubjectFile *> &subjects,
                         MatchRun &run, const RowSink &take) const;
    void addResiduals(ScoreTable &table, int firstGroupColumn) const;

    QStringList m_codeNames;
    // Counts every code of m_codeNames, in their order.
    StoryCounter m_counter{{}, {}};
    QList<Group> m_groups;
    ScoringConventions m_conventions;
    StoryScorer m_scorer;
    // Why the code syntax finds no codes; empty when it finds them.
    QString m_schemeProblem;
};
