/*
 * Ends a run over many stories as soon as one of them, or the row filter of a subject, has taken
 * too long, and words the message for it. A caller asks stopsAtStoryFilter() before a subject's
 * stories, then matches each story under a fresh storyDeadline() and hands that to stopsAt().
 * m_message is also the stopped flag, so a method that stops the run has to set it.
 */
#include "core/coding/matchrun.h"

#include "core/data/subjectfile.h"
#include "core/settings/fieldnames.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString slowPatternAdvice()
{
    return QCoreApplication::translate(
        "MatchRun", "A code syntax, code, word or row filter that repeats within a repetition or "
                    "refers back can take that long.");
}

} // namespace

MatchRun::MatchRun(MatchDeadline::Limit storyLimit, std::shared_ptr<PatternSearcher> searcher)
    : m_storyLimit(storyLimit)
    , m_searcher(std::move(searcher))
{}

bool MatchRun::stopsAt(const MatchDeadline &deadline, const SubjectFile &subject, int story)
{
    // Once stopped, the answer stays true for later stories, even those within their time, and the
    // message keeps naming the first cause.
    if (isStopped())
        return true;
    if (!deadline.hasPassed())
        return false;
    // The time can also run out between searches, in the plain search for
    // literal codes or in the word count. One arg() call, so that a % in a
    // name stays as it is.
    const QString storyNumber = QString::number(story + 1);
    // The lookup takes the index from 0, while the message counts from 1: index 0 is shown as
    // story 1.
    const QString trialcode = subject.value(story, FieldNames::trialcode);
    const QString file = QDir::toNativeSeparators(subject.filePath);
    const QString limit = MatchDeadline::limitSeconds(deadline.limitMs());
    const QString message =
        deadline.slowPattern().isEmpty()
            ? QCoreApplication::translate("MatchRun", "Matching story %1 (%2) of subject %3 in %4 "
                                                      "took longer than %5 s and was stopped.")
                  .arg(storyNumber, trialcode, subject.subjectId, file, limit)
            : QCoreApplication::translate("MatchRun",
                                          "Matching story %1 (%2) of subject %3 in %4 took longer "
                                          "than %5 s and was stopped at the pattern \"%6\".")
                  .arg(storyNumber, trialcode, subject.subjectId, file, limit,
                       deadline.slowPattern());
    m_message = message + QLatin1Char(' ') + slowPatternAdvice();
    return true;
}

bool MatchRun::stopsAtStoryFilter(const SubjectFile &subject)
{
    if (isStopped())
        return true;
    if (!subject.storyFilterStopped())
        return false;
    // The four values go in through one arg() call, so a "%1" inside the row filter is printed as
    // it stands and not replaced.
    m_message = QCoreApplication::translate(
                    "MatchRun", "Finding the stories of subject %1 in %2 took longer than %3 s "
                                "and was stopped at the row filter \"%4\".")
                    .arg(subject.subjectId, QDir::toNativeSeparators(subject.filePath),
                         MatchDeadline::limitSeconds(MatchDeadline::commandLimit().ms),
                         subject.storyFilter().regExp) +
                QLatin1Char(' ') + slowPatternAdvice();
    return true;
}
