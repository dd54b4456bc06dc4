#pragma once

#include "core/data/matchdeadline.h"

#include <QString>

#include <memory>

class SubjectFile;

// The matching of many stories in one run (a table, a report, a check). Each
// story gets its own deadline, and the run stops at the first story that ran
// past it, so a slow pattern costs one limit and not one per story. A stopped
// run has no result: its figures would be counts of part of the stories.
class MatchRun
{
public:
    explicit MatchRun(
        MatchDeadline::Limit storyLimit = MatchDeadline::commandLimit(),
        std::shared_ptr<PatternSearcher> searcher = std::make_shared<PatternSearcher>());

    MatchDeadline storyDeadline() const { return MatchDeadline(m_storyLimit, m_searcher); }

    // Whether the matching of story (an index into the subject's stories)
    // under deadline ran past it; the run stops then, at the first such story.
    bool stopsAt(const MatchDeadline &deadline, const SubjectFile &subject, int story);
    // Whether the row filter ran out of time on the subject's rows, so that
    // its stories are not all known; the run stops then. Asked before the
    // subject's stories are matched.
    bool stopsAtStoryFilter(const SubjectFile &subject);
    bool isStopped() const { return !m_message.isEmpty(); }
    // Which story and pattern took too long; empty while the run goes on.
    QString message() const { return m_message; }

private:
    MatchDeadline::Limit m_storyLimit;
    // One for the run: a search given up on holds up the rest of the run only.
    std::shared_ptr<PatternSearcher> m_searcher;
    QString m_message;
};
