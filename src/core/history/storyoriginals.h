#pragma once

#include "core/history/storykey.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class ChangeJournal;
class MatchDeadline;
class ParticipantWords;
class SubjectFile;

// The originals of a data file's stories as its journal holds them: the
// response and the note as first loaded.
class StoryOriginals
{
public:
    // Every story's, or only the subject's stories' when one is named.
    explicit StoryOriginals(ChangeJournal &journal, const QString &subject = QString());

    std::optional<QString> response(const StoryKey &story) const;
    std::optional<QString> note(const StoryKey &story) const;

    // For each of the record's stories, in story order, whether its
    // participant words differ from its original's (a story without an
    // original has not changed); nothing once the deadline has passed.
    std::optional<QList<bool>> changedWords(const SubjectFile &record,
                                            const ParticipantWords &words,
                                            const MatchDeadline &deadline) const;

private:
    QHash<StoryKey, QString> m_responses;
    QHash<StoryKey, QString> m_notes;
};
