/*
 * Counts the legal codes in each story both scorers coded and turns the counts into agreement
 * figures per code, per group and overall. compare pairs the stories of the two sets, feeds them
 * subject by subject to a Comparison, and adds what could not be paired or loaded once finish has
 * built the rows. Inside Comparison a code is known by its position in the list of legal codes:
 * counts, report rows and totals are read at the same index. A run that stops gives an empty
 * report, so partial figures do not leave compare.
 */
#include "core/agreement/scoreragreement.h"

#include "core/agreement/agreementstatistics.h"
#include "core/agreement/scoringset.h"
#include "core/agreement/storypairing.h"
#include "core/coding/codepatterns.h"
#include "core/coding/matchrun.h"
#include "core/coding/storycounter.h"
#include "core/data/subjectfile.h"
#include "core/settings/fieldnames.h"
#include "core/settings/settingskeys.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace {

using Scorer = AgreementReport::Scorer;

struct LegalCode
{
    int group = 0;
    QString code;
    QString pattern;
};

// Each code once per group, so that a code listed twice in a group does not
// count twice in it.
QList<LegalCode> legalCodesOf(const SettingsSnapshot &settings)
{
    QList<LegalCode> codes;
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        const QStringList names = settings.legalCodes(group);
        const QStringList patterns = settings.groupPatterns(group);
        // Starting afresh for each group keeps a code that two groups share in both. Names and
        // patterns run in parallel, so skipping by index keeps each pattern with its name: names
        // x, y, x in one group give x and y with patterns 0 and 1.
        QStringList seen;
        for (int i = 0; i < names.size(); ++i) {
            if (seen.contains(names.at(i)))
                continue;
            seen << names.at(i);
            codes.append({group, names.at(i), patterns.at(i)});
        }
    }
    return codes;
}

// Per-subject totals, one entry per compared subject.
struct SubjectTotals
{
    QList<int> byA;
    QList<int> byB;

    void addSubject()
    {
        byA.append(0);
        byB.append(0);
    }
    // Adds to the newest subject's entry, so addSubject has to come first: last() on an empty list
    // is not allowed. Two stories with counts 2 and 1 from A make one entry of 3.
    void addStory(int countA, int countB)
    {
        byA.last() += countA;
        byB.last() += countB;
    }
};

// Fills a report from the paired stories, one subject after the other.
class Comparison
{
public:
    Comparison(const QList<LegalCode> &codes, MatchRun &run)
        : m_codes(codes)
        , m_counter(patternsOf(codes), {})
        , m_run(run)
        , m_codeTotals(codes.size())
        , m_groupTotals(SettingsKeys::codeGroupCount)
        , m_groupPresence(SettingsKeys::codeGroupCount)
    {
        // One row for each legal code, in the order the counter got the patterns; addStory relies
        // on this to enter count k in row k.
        for (const LegalCode &code : codes)
            m_report.codes.append({code.group, code.code, {}, {}, std::nullopt});
    }

    // Opens a zero entry in every total before the stories are counted, so entry n means the same
    // subject in all lists, also where a code does not occur. On a stop it returns before the two
    // counters grow, and compare drops the report.
    void addSubject(const StoryPairing::SubjectPair &subject)
    {
        for (SubjectTotals &totals : m_codeTotals)
            totals.addSubject();
        for (SubjectTotals &totals : m_groupTotals)
            totals.addSubject();
        for (const StoryPairing::StoryPair &story : subject.stories) {
            if (!addStory(subject, story))
                return;
        }
        m_report.storiesCompared += subject.stories.size();
        ++m_report.subjectsCompared;
    }

    // Every group that has legal codes; the overall tally counts each code
    // once, also where several groups list it.
    AgreementReport finish()
    {
        for (int k = 0; k < m_codes.size(); ++k) {
            m_report.codes[k].intraclassCorrelation = AgreementStatistics::intraclassCorrelation(
                m_codeTotals.at(k).byA, m_codeTotals.at(k).byB);
        }
        for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
            if (hasCodes(group))
                m_report.groups.append(groupRow(group));
        }
        // Rows stand in group order, so a code that groups 1 and 3 list enters the overall tally
        // with its row from group 1.
        QStringList counted;
        for (const AgreementReport::CodeRow &row : std::as_const(m_report.codes)) {
            if (counted.contains(row.code))
                continue;
            counted << row.code;
            m_report.overall += row.tally;
        }
        return m_report;
    }

private:
    static QStringList patternsOf(const QList<LegalCode> &codes)
    {
        QStringList patterns;
        for (const LegalCode &code : codes)
            patterns << code.pattern;
        return patterns;
    }

    // The story's response alone is decoded, so its whole row does not stay
    // decoded for the rest of the comparison.
    static QString response(const SubjectFile &subject, int story)
    {
        return subject.rows.cell(subject.storyRows().at(story),
                                 subject.fieldIndex(FieldNames::response));
    }

    // The count of every code in one scorer's story; empty once the run stopped.
    QList<int> codeCounts(const SubjectFile &subject, int story)
    {
        // The deadline is taken anew for each story, and after the count the run decides from it
        // whether to stop there. The counts are then replaced by an empty list, which addStory
        // must not index.
        const MatchDeadline deadline = m_run.storyDeadline();
        const QList<int> counts = m_counter.count(response(subject, story), deadline).codes;
        return m_run.stopsAt(deadline, subject, story) ? QList<int>() : counts;
    }

    // False when the run stopped at the story.
    bool addStory(const StoryPairing::SubjectPair &subject, const StoryPairing::StoryPair &story)
    {
        // Both sides are counted before anything is recorded, so a stop at either leaves no
        // half-entered story in the tallies. After a stop on A's side, B's story is not counted at
        // all.
        const QList<int> countsA = codeCounts(*subject.a, story.storyIndexA);
        const QList<int> countsB =
            m_run.isStopped() ? QList<int>() : codeCounts(*subject.b, story.storyIndexB);
        if (m_run.isStopped())
            return false;
        const QString responseA = response(*subject.a, story.storyIndexA);
        const QString responseB = response(*subject.b, story.storyIndexB);
        // Sums over the codes of a group, for whether the scorers agree that the group occurs at
        // all. Where A counts only x and B only y, both of one group, the two codes are
        // disagreements, yet the group is present for both.
        QList<int> groupCountsA(SettingsKeys::codeGroupCount, 0);
        QList<int> groupCountsB(SettingsKeys::codeGroupCount, 0);
        for (int k = 0; k < m_codes.size(); ++k) {
            const LegalCode &code = m_codes.at(k);
            const int countA = countsA.at(k);
            const int countB = countsB.at(k);
            AgreementReport::CodeRow &row = m_report.codes[k];
            row.tally.addStory(countA, countB);
            row.presence.addStory(countA, countB);
            m_codeTotals[k].addStory(countA, countB);
            m_groupTotals[code.group].addStory(countA, countB);
            groupCountsA[code.group] += countA;
            groupCountsB[code.group] += countB;
            // One disagreement per code and group: a code that two groups list is entered twice,
            // with the same story and responses.
            if (countA != countB) {
                m_report.disagreements.append({story.place, subject.a->filePath,
                                               subject.b->filePath, story.storyIndexA,
                                               story.storyIndexB, code.group, code.code, countA,
                                               countB, responseA, responseB});
            }
        }
        // Groups without codes are tallied too, with counts of 0 and 0, but finish leaves them out
        // of the report.
        for (int group = 0; group < SettingsKeys::codeGroupCount; ++group)
            m_groupPresence[group].addStory(groupCountsA.at(group), groupCountsB.at(group));
        return true;
    }

    bool hasCodes(int group) const
    {
        for (const LegalCode &code : m_codes) {
            if (code.group == group)
                return true;
        }
        return false;
    }

    // Adds up the code rows as they stand, so its figures are complete only after the last
    // subject; finish calls it then.
    AgreementReport::GroupRow groupRow(int group) const
    {
        AgreementReport::GroupRow row;
        row.group = group;
        for (const AgreementReport::CodeRow &code : m_report.codes) {
            if (code.group == group)
                row.tally += code.tally;
        }
        const SubjectTotals &totals = m_groupTotals.at(group);
        // Subjects without a single code of the group are included, since every compared subject
        // has an entry.
        row.subjectCount = int(totals.byA.size());
        row.intraclassCorrelation =
            AgreementStatistics::intraclassCorrelation(totals.byA, totals.byB);
        row.pearsonCorrelation = AgreementStatistics::pearsonCorrelation(totals.byA, totals.byB);
        row.presence = m_groupPresence.at(group);
        row.intraclassInterval =
            AgreementStatistics::intraclassCorrelationInterval(totals.byA, totals.byB);
        row.pearsonInterval =
            AgreementStatistics::pearsonCorrelationInterval(totals.byA, totals.byB);
        return row;
    }

    const QList<LegalCode> m_codes;
    const StoryCounter m_counter;
    MatchRun &m_run;
    QList<SubjectTotals> m_codeTotals;
    QList<SubjectTotals> m_groupTotals;
    QList<PresenceTally> m_groupPresence;
    AgreementReport m_report;
};

void addSkippedFiles(AgreementReport &report, Scorer scorer, const ScoringSet &set)
{
    for (const ScoringSet::SkippedFile &file : set.skippedFiles())
        report.skippedFiles.append({scorer, file.filePath, file.reason});
}

bool comparedFileNamed(const AgreementReport &report, const QString &fileName)
{
    for (const AgreementReport::ComparedFile &file : report.comparedFiles) {
        if (file.fileName == fileName)
            return true;
    }
    return false;
}

} // namespace

namespace ScorerAgreement {

AgreementReport compare(const ScoringSet &a, const ScoringSet &b, MatchRun &run,
                        const SettingsSnapshot &settings)
{
    // Both sets are checked before any pairing, so a stop at the story filter on either side ends
    // the comparison before a story is counted.
    for (const ScoringSet *set : {&a, &b}) {
        for (const SubjectFile &subject : set->subjects()) {
            if (run.stopsAtStoryFilter(subject))
                return {};
        }
    }
    const StoryPairing pairing(a, b);
    Comparison comparison(legalCodesOf(settings), run);
    for (const StoryPairing::SubjectPair &subject : pairing.subjects()) {
        comparison.addSubject(subject);
        if (run.isStopped())
            return {};
    }

    AgreementReport report = comparison.finish();
    report.codesInSeveralGroups = settings.codesInSeveralGroups();
    report.settings = settings;
    report.filesCompared = pairing.sharedFileCount();
    report.unmatchedFiles = pairing.unmatchedFiles();
    report.unmatchedSubjects = pairing.unmatchedSubjects();
    report.unmatchedStories = pairing.unmatchedStories();
    addSkippedFiles(report, Scorer::A, a);
    addSkippedFiles(report, Scorer::B, b);
    // The pairing lists a file once for each of its subjects, hence the check by name. A file
    // whose subjects share no story is not entered here although filesCompared counts it, since
    // subjects() holds only subjects with paired stories.
    for (const StoryPairing::SubjectPair &subject : pairing.subjects()) {
        const QString fileName = QFileInfo(subject.a->filePath).fileName();
        if (!comparedFileNamed(report, fileName))
            report.comparedFiles.append({fileName, subject.a->filePath, subject.b->filePath});
    }
    // A's paths come first and dataFilesOfA marks where B's begin: with 3 paths of A and 2 of B,
    // B's are at indexes 3 and 4. Files that could not be loaded are among them.
    report.dataFiles = a.filePaths() + b.filePaths();
    report.dataFilesOfA = a.filePaths().size();
    return report;
}

QString whyNothingWasCompared(const AgreementReport &report)
{
    if (report.storiesCompared > 0)
        return QString();
    // The order of the tests matters. Stories are paired only within a subject both sides have, so
    // an unmatched story proves that a file and a subject did match and the trialcodes are the
    // reason; it is tested before the unmatched subjects, which may exist beside it. The texts are
    // only marked here and translated at the end, in the same context.
    const char *reason = nullptr;
    if (report.filesCompared == 0)
        reason = QT_TRANSLATE_NOOP("ScorerAgreement",
                                   "no story was compared: the file names on side A and side B "
                                   "do not match");
    else if (!report.unmatchedStories.isEmpty())
        reason = QT_TRANSLATE_NOOP("ScorerAgreement",
                                   "no story was compared: the trialcodes of the subjects on "
                                   "side A and side B do not match");
    else if (!report.unmatchedSubjects.isEmpty())
        reason = QT_TRANSLATE_NOOP("ScorerAgreement",
                                   "no story was compared: the subjects in the files on side A "
                                   "and side B do not match");
    else
        reason = QT_TRANSLATE_NOOP("ScorerAgreement",
                                   "no story was compared: the files on side A and side B have "
                                   "no stories under the story filter of the settings");
    return QCoreApplication::translate("ScorerAgreement", reason);
}

} // namespace ScorerAgreement
