#pragma once

#include "core/data/storykey.h"

#include <QHash>
#include <QString>

#include <optional>

class ChangeJournal;

// The originals of a data file's stories as its journal holds them: the
// response and the note as first loaded.
class StoryOriginals
{
public:
    // Every story's, or only the subject's stories' when one is named.
    explicit StoryOriginals(ChangeJournal &journal, const QString &subject = QString());

    std::optional<QString> response(const StoryKey &story) const;
    std::optional<QString> note(const StoryKey &story) const;

private:
    QHash<StoryKey, QString> m_responses;
    QHash<StoryKey, QString> m_notes;
};
