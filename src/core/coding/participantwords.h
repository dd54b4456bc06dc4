#pragma once

#include "core/coding/codescheme.h"

#include <QList>
#include <QRegExp>
#include <QString>
#include <QStringList>

#include <optional>

class MatchDeadline;
class SettingsSnapshot;
class StoryOriginals;
class SubjectFile;

// A story's participant words: its response without the codes of the
// settings and without any other token in the code syntax (a typo "=ach9", or
// the code start alone), white space collapsed. What the participant wrote, which a scorer is meant
// to code and never change. A user's code syntax may take very long to match,
// so every answer is bounded by a deadline and missing once it has passed.
class ParticipantWords
{
public:
    // With the code patterns of the settings.
    explicit ParticipantWords(const SettingsSnapshot &settings);

    std::optional<QString> of(const QString &response, const MatchDeadline &deadline) const;

    // Whether the participant words of the two responses differ.
    std::optional<bool> differ(const QString &a, const QString &b,
                               const MatchDeadline &deadline) const;

    // Whether changing a response from before to after leaves its participant
    // words alone. A token that is a code, or the beginning of one as it is
    // typed character by character, counts as a code.
    std::optional<bool> editKeepsWords(const QString &before, const QString &after,
                                       const MatchDeadline &deadline) const;

    // For each of the record's stories, in story order, whether its words
    // differ from its original's (a story without an original has not
    // changed).
    std::optional<QList<bool>> changedStories(const SubjectFile &record,
                                              const StoryOriginals &originals,
                                              const MatchDeadline &deadline) const;

private:
    bool isCodeBeginning(const QString &text) const;
    std::optional<QStringList> wordsWhileTyping(const QString &response,
                                                const MatchDeadline &deadline) const;

    QStringList m_patterns;
    QList<QRegExp> m_codes;
    QRegExp m_codeMatch;
    CodeScheme m_scheme;
};
