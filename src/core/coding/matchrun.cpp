#include "core/coding/matchrun.h"

#include "core/data/subjectfile.h"
#include "core/settings/fieldnames.h"

#include <QCoreApplication>
#include <QDir>

MatchRun::MatchRun(int storyLimitMs)
    : m_storyLimitMs(storyLimitMs)
{}

bool MatchRun::stopsAt(const MatchDeadline &deadline, const SubjectFile &subject, int story)
{
    if (isStopped())
        return true;
    if (!deadline.hasPassed())
        return false;
    m_message =
        QCoreApplication::translate(
            "MatchRun",
            "Matching story %1 (%2) of subject %3 in %4 took longer than %5 s and was stopped at "
            "the pattern \"%6\". A code syntax, code, word or row filter that repeats within a "
            "repetition or refers back can take that long.")
            .arg(QString::number(story + 1), subject.value(story, FieldNames::trialcode),
                 subject.subjectId, QDir::toNativeSeparators(subject.filePath),
                 QString::number(deadline.limitMs() / 1000.0), deadline.slowPattern());
    return true;
}
