#pragma once

#include "core/scores/scorelevel.h"
#include "core/scores/scoretable.h"

#include <QList>
#include <QRegExp>
#include <QString>

class MatchDeadline;
class MatchRun;
class SubjectFile;

// Counts the words, sentences and codes of the subjects' stories and lays
// them out at one level: a row per story, per subject (with sums, densities
// and length-corrected residuals) or per sentence. Every story counts, also
// those that share a trialcode; a subject without stories has missing cells,
// never zeros. The codes and groups are read from the settings when the
// builder is made.
class ScoreTableBuilder
{
public:
    ScoreTableBuilder();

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
        // Indexes into m_codes.
        QList<int> codes;
        QRegExp match;
    };
    struct StoryCounts
    {
        int words = 0;
        QList<int> codes;
        QList<int> groups;
    };

    StoryCounts countStory(const QString &response, const MatchDeadline &deadline) const;
    void addStoryRows(ScoreTable &table, const QList<const SubjectFile *> &subjects,
                      MatchRun &run) const;
    void addSubjectRows(ScoreTable &table, const QList<const SubjectFile *> &subjects,
                        MatchRun &run) const;
    void addSentenceRows(ScoreTable &table, const QList<const SubjectFile *> &subjects,
                         MatchRun &run) const;
    void addResiduals(ScoreTable &table, int firstGroupColumn) const;

    QList<Code> m_codes;
    QList<Group> m_groups;
    QStringList m_codePatterns;
};
