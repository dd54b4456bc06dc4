#pragma once

#include "core/coding/storylabels.h"
#include "core/data/matchdeadline.h"

#include <QList>

#include <memory>

class SettingsSnapshot;
class StoryOriginals;
class SubjectFile;

// Which of a subject's listed stories hold participant's words that differ
// from the originals its file's change journal keeps. A story whose words
// cannot be compared in time stays unmarked.
class ChangedWords
{
public:
    struct Outcome
    {
        // The words could not all be compared in time.
        bool notCompared = false;
        // The marks were set anew: the subject's row is to say whether any is set.
        bool marked = false;
    };

    ChangedWords();
    ~ChangedWords();

    // Every listed story of the subject, anew; without a journal, none.
    Outcome compare(const SubjectFile *subject, const QList<StoryLabels::Label> &stories,
                    const SettingsSnapshot &settings, const MatchDeadline &deadline);
    // The story of the row, after an edit.
    Outcome update(const SubjectFile &subject, int row, int story, const SettingsSnapshot &settings,
                   const MatchDeadline &deadline);

    bool at(int row) const { return m_rows.value(row); }
    bool any() const { return m_rows.contains(true); }

private:
    std::unique_ptr<StoryOriginals> m_originals;
    QList<bool> m_rows;
};
