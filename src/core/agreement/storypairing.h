#pragma once

#include "core/agreement/agreementreport.h"

#include <QList>
#include <QSet>
#include <QString>

class ScoringSet;
class SubjectFile;

// Pairs the stories two scorers coded: same file name, same subject, same
// trialcode, the n-th story with a trialcode with the n-th. What one scorer
// has and the other lacks is collected, a whole file or subject once. Holds
// pointers into both sets, which must outlive it unchanged.
class StoryPairing
{
public:
    struct StoryPair
    {
        AgreementReport::StoryPlace place;
        int storyIndexA = 0;
        int storyIndexB = 0;
    };

    struct SubjectPair
    {
        const SubjectFile *a = nullptr;
        const SubjectFile *b = nullptr;
        QList<StoryPair> stories;
    };

    StoryPairing(const ScoringSet &a, const ScoringSet &b);

    // The number of file names both scorers have.
    int sharedFileCount() const { return int(m_sharedFileNames.size()); }
    // In subject order: the subjects both scorers have that share stories.
    const QList<SubjectPair> &subjects() const { return m_subjects; }
    const QList<AgreementReport::Unmatched> &unmatchedFiles() const { return m_unmatchedFiles; }
    const QList<AgreementReport::Unmatched> &unmatchedSubjects() const
    {
        return m_unmatchedSubjects;
    }
    const QList<AgreementReport::Unmatched> &unmatchedStories() const { return m_unmatchedStories; }

private:
    void pairFiles(const ScoringSet &a, const ScoringSet &b);
    void pairSubjects(const ScoringSet &a, const ScoringSet &b);
    void pairStories(const SubjectFile &a, const SubjectFile &b);

    QSet<QString> m_sharedFileNames;
    QList<SubjectPair> m_subjects;
    QList<AgreementReport::Unmatched> m_unmatchedFiles;
    QList<AgreementReport::Unmatched> m_unmatchedSubjects;
    QList<AgreementReport::Unmatched> m_unmatchedStories;
};
