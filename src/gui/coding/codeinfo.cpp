/*
 * Splits the counting of a subject's codes in two, so that a keystroke costs only the matching of
 * the shown story. countOtherStories() matches the rest once and keeps the sums, or the reason why
 * it stopped; inSubject() adds the shown story's counts to them, and lines() reports the reason.
 * It has to run again when the scheme, the subject, the shown story or another story's response
 * changes, as the sums do not notice that themselves.
 */
#include "gui/coding/codeinfo.h"

#include "core/coding/codescheme.h"
#include "core/coding/matchrun.h"
#include "core/data/matchdeadline.h"
#include "core/data/subjectfile.h"
#include "core/settings/fieldnames.h"

void CodeInfo::countOtherStories(const CodeScheme &scheme, const SubjectFile *subject,
                                 const QList<StoryLabels::Label> &stories, int shownStory,
                                 const std::shared_ptr<PatternSearcher> &searcher)
{
    // Zeros in the length of the scheme's codes come first, so that each early return leaves a
    // list that fits the scheme and no reason from an earlier call.
    m_otherStories = QList<int>(scheme.codes().size(), 0);
    m_otherStoriesStopped.clear();
    if (!subject)
        return;
    MatchRun run(MatchDeadline::windowLimit(), searcher);
    if (run.stopsAtStoryFilter(*subject)) {
        m_otherStoriesStopped = run.message();
        return;
    }
    for (const StoryLabels::Label &label : stories) {
        const int story = label.story;
        // The shown story is left out because inSubject() adds its current counts; here it would
        // count twice.
        if (story < 0 || story == shownStory)
            continue;
        // Each story gets a deadline of its own, while the run is shared by all of them.
        const MatchDeadline deadline = run.storyDeadline();
        const QList<int> counts =
            scheme.counts(subject->value(story, FieldNames::response), deadline);
        // Checked before adding, since the counts of a stopped story may be incomplete. The sums
        // so far are dropped as well: a partial total would look like a full one.
        if (run.stopsAt(deadline, *subject, story)) {
            m_otherStories = QList<int>(scheme.codes().size(), 0);
            m_otherStoriesStopped = run.message();
            return;
        }
        for (int code = 0; code < counts.size(); ++code)
            m_otherStories[code] += counts.at(code);
    }
}

QList<int> CodeInfo::inSubject(const QList<int> &inStory) const
{
    QList<int> counts = inStory;
    // Counts of 1 and 0 in the shown story and 2 and 3 in the others give 3 and 3. value() adds 0
    // for a code without a stored sum, as before the first count.
    for (int code = 0; code < counts.size(); ++code)
        counts[code] += m_otherStories.value(code);
    return counts;
}

QStringList CodeInfo::lines(const CodeScheme &scheme, const QList<CodeFinding> &findings,
                            bool storyStopped) const
{
    QStringList unknown;
    QStringList repeated;
    QStringList consecutive;
    for (const CodeFinding &finding : findings) {
        const QString inSentence = tr("%1 (sentence %2)").arg(finding.code).arg(finding.sentence);
        switch (finding.kind) {
        case CodeFinding::Kind::UnknownCode:
            // An unknown code is named once however often it occurs, whereas the two kinds below
            // keep each finding, as its sentence number tells where to look.
            if (!unknown.contains(finding.code))
                unknown.append(finding.code);
            break;
        case CodeFinding::Kind::RepeatedInSentence:
            repeated.append(inSentence);
            break;
        case CodeFinding::Kind::ConsecutiveSentences:
            consecutive.append(inSentence);
            break;
        }
    }
    QStringList lines;
    // What limits the results comes first, ahead of the findings, because a stopped match or an
    // unusable scheme can leave the findings incomplete.
    if (storyStopped)
        lines.append(tr("Matching the codes of this story took too long and stopped after %1 s: "
                        "its codes are not all marked, checked or counted. The code syntax or "
                        "the codes in the settings may repeat within a repetition or refer back.")
                         .arg(MatchDeadline::limitSeconds(MatchDeadline::windowLimit().ms)));
    if (!m_otherStoriesStopped.isEmpty())
        lines.append(tr("The codes of the other stories of this subject are not counted: %1")
                         .arg(m_otherStoriesStopped));
    if (!scheme.isUsable())
        lines.append(scheme.problem());
    const QString separator = QStringLiteral(", ");
    if (!unknown.isEmpty())
        lines.append(tr("Unknown codes: %1").arg(unknown.join(separator)));
    if (!repeated.isEmpty())
        lines.append(tr("Group again in the sentence: %1").arg(repeated.join(separator)));
    if (!consecutive.isEmpty())
        lines.append(tr("Group again in the next sentence: %1").arg(consecutive.join(separator)));
    return lines;
}
