#include "core/agreement/scoreragreement.h"

#include "core/agreement/agreementstatistics.h"
#include "core/agreement/scoringset.h"
#include "core/agreement/storypairing.h"
#include "core/coding/codepatterns.h"
#include "core/data/subjectfile.h"
#include "core/settings/fieldnames.h"
#include "core/settings/settingskeys.h"

#include <QList>
#include <QRegExp>
#include <QString>
#include <QStringList>

namespace {

using Scorer = AgreementReport::Scorer;

struct LegalCode
{
    int group = 0;
    QString code;
    QRegExp match;
};

QList<LegalCode> legalCodesOfSettings()
{
    QList<LegalCode> codes;
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        const QStringList names = CodePatterns::legalCodes(group);
        const QStringList patterns = CodePatterns::groupPatterns(group, true);
        for (int i = 0; i < names.size(); ++i)
            codes.append({group, names.at(i), CodePatterns::codeMatch({patterns.at(i)})});
    }
    return codes;
}

// The per-subject totals of one code group, one entry per compared subject.
struct SubjectTotals
{
    QList<int> byA;
    QList<int> byB;
};

// Fills a report from the paired stories, one subject after the other.
class Comparison
{
public:
    explicit Comparison(const QList<LegalCode> &codes)
        : m_codes(codes)
        , m_groupTotals(SettingsKeys::codeGroupCount)
    {
        for (const LegalCode &code : codes)
            m_report.codes.append({code.group, code.code, {}});
    }

    void addSubject(const StoryPairing::SubjectPair &subject)
    {
        for (SubjectTotals &totals : m_groupTotals) {
            totals.byA.append(0);
            totals.byB.append(0);
        }
        for (const StoryPairing::StoryPair &story : subject.stories)
            addStory(subject, story);
        m_report.storiesCompared += subject.stories.size();
        ++m_report.subjectsCompared;
    }

    // Every group that has legal codes, with the overall tally over them.
    AgreementReport finish()
    {
        for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
            if (!hasCodes(group))
                continue;
            const AgreementReport::GroupRow row = groupRow(group);
            m_report.overall += row.tally;
            m_report.groups.append(row);
        }
        return m_report;
    }

private:
    void addStory(const StoryPairing::SubjectPair &subject, const StoryPairing::StoryPair &story)
    {
        const QString responseA = subject.a->value(story.storyIndexA, FieldNames::response);
        const QString responseB = subject.b->value(story.storyIndexB, FieldNames::response);
        for (int k = 0; k < m_codes.size(); ++k) {
            const LegalCode &code = m_codes.at(k);
            const int countA = CodePatterns::countMatchStarts(code.match, responseA);
            const int countB = CodePatterns::countMatchStarts(code.match, responseB);
            m_report.codes[k].tally.addStory(countA, countB);
            m_groupTotals[code.group].byA.last() += countA;
            m_groupTotals[code.group].byB.last() += countB;
            if (countA != countB) {
                m_report.disagreements.append({story.place, subject.a->filePath,
                                               subject.b->filePath, story.storyIndexA,
                                               story.storyIndexB, code.group, code.code, countA,
                                               countB, responseA, responseB});
            }
        }
    }

    bool hasCodes(int group) const
    {
        for (const LegalCode &code : m_codes) {
            if (code.group == group)
                return true;
        }
        return false;
    }

    AgreementReport::GroupRow groupRow(int group) const
    {
        AgreementReport::GroupRow row;
        row.group = group;
        for (const AgreementReport::CodeRow &code : m_report.codes) {
            if (code.group == group)
                row.tally += code.tally;
        }
        const SubjectTotals &totals = m_groupTotals.at(group);
        row.subjectCount = int(totals.byA.size());
        row.intraclassCorrelation =
            AgreementStatistics::intraclassCorrelation(totals.byA, totals.byB);
        row.pearsonCorrelation = AgreementStatistics::pearsonCorrelation(totals.byA, totals.byB);
        return row;
    }

    const QList<LegalCode> m_codes;
    QList<SubjectTotals> m_groupTotals;
    AgreementReport m_report;
};

void addSkippedFiles(AgreementReport &report, Scorer scorer, const ScoringSet &set)
{
    for (const ScoringSet::SkippedFile &file : set.skippedFiles())
        report.skippedFiles.append({scorer, file.filePath, file.reason});
}

} // namespace

namespace ScorerAgreement {

AgreementReport compare(const ScoringSet &a, const ScoringSet &b)
{
    const StoryPairing pairing(a, b);
    Comparison comparison(legalCodesOfSettings());
    for (const StoryPairing::SubjectPair &subject : pairing.subjects())
        comparison.addSubject(subject);

    AgreementReport report = comparison.finish();
    report.filesCompared = pairing.sharedFileCount();
    report.unmatchedFiles = pairing.unmatchedFiles();
    report.unmatchedSubjects = pairing.unmatchedSubjects();
    report.unmatchedStories = pairing.unmatchedStories();
    addSkippedFiles(report, Scorer::A, a);
    addSkippedFiles(report, Scorer::B, b);
    return report;
}

} // namespace ScorerAgreement
