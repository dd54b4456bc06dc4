#pragma once

#include "core/agreement/agreementtally.h"
#include "core/agreement/confidenceinterval.h"
#include "core/agreement/presencetally.h"
#include "core/agreement/trainingcriterion.h"
#include "core/coding/settingssnapshot.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// What comparing two scorers' codings of the same data files found. Stories
// are compared when file name, subject and trialcode agree, the n-th story
// with a trialcode on one side with the n-th on the other; only such pairs
// enter the figures. Everything is listed in subject and story order.
struct AgreementReport
{
    enum class Scorer
    {
        A,
        B
    };

    // One legal code; groups are numbered from 0 as in the settings. The ICC
    // compares the code's per-subject totals.
    struct CodeRow
    {
        int group = 0;
        QString code;
        AgreementTally tally;
        PresenceTally presence;
        std::optional<double> intraclassCorrelation;
    };

    // Every group that has legal codes. The correlations compare the
    // per-subject totals of the group's codes over the subjects compared; a
    // story has the group when it has any of its codes.
    struct GroupRow
    {
        int group = 0;
        AgreementTally tally;
        int subjectCount = 0;
        std::optional<double> intraclassCorrelation;
        std::optional<double> pearsonCorrelation;
        PresenceTally presence;
        std::optional<ConfidenceInterval> intraclassInterval;
        std::optional<ConfidenceInterval> pearsonInterval;
    };

    // A story of one subject: its trialcode and which of the subject's
    // stories with that trialcode it is (0 for the first).
    struct StoryPlace
    {
        QString fileName;
        QString subjectId;
        QString trialcode;
        int occurrence = 0;
    };

    // A story and code the scorers counted differently: what they have to
    // talk over to reach a consensus.
    struct Disagreement
    {
        StoryPlace story;
        QString filePathA;
        QString filePathB;
        int storyIndexA = 0;
        int storyIndexB = 0;
        int group = 0;
        QString code;
        int countA = 0;
        int countB = 0;
        QString responseA;
        QString responseB;
    };

    // A file, subject or story that only one scorer has. For a file only
    // fileName is set, for a subject fileName and subjectId.
    struct Unmatched
    {
        Scorer scorer = Scorer::A;
        StoryPlace place;
        int storyIndex = -1;
    };

    struct SkippedFile
    {
        Scorer scorer = Scorer::A;
        QString filePath;
        QString reason;
    };

    // A file both scorers have, with stories compared.
    struct ComparedFile
    {
        QString fileName;
        QString filePathA;
        QString filePathB;
    };

    int filesCompared = 0;
    int subjectsCompared = 0;
    int storiesCompared = 0;

    QList<CodeRow> codes;
    QList<GroupRow> groups;
    // Each code once, also one that several groups list.
    AgreementTally overall;
    // The codes that several groups list, with those groups.
    QMap<QString, QList<int>> codesInSeveralGroups;
    // The settings the comparison was made with: its codes and their groups' names.
    SettingsSnapshot settings;
    // Set when scorer B is the expert the trainee A is measured against.
    std::optional<TrainingCriterion> training;

    QList<Disagreement> disagreements;
    QList<Unmatched> unmatchedFiles;
    QList<Unmatched> unmatchedSubjects;
    QList<Unmatched> unmatchedStories;
    QList<SkippedFile> skippedFiles;
    // In subject order.
    QList<ComparedFile> comparedFiles;
    // Every file either side read, loaded or not, A's first: none of them
    // may be replaced by what the comparison writes.
    QStringList dataFiles;
    // How many of dataFiles are A's.
    qsizetype dataFilesOfA = 0;
};
