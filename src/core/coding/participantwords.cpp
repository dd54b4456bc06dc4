/*
 * Reduces a response to the participant's words and compares versions of a response by them. of()
 * does the reduction in two steps, known codes first and then other tokens in the code syntax;
 * differ() and changedStories() compare its results. editKeepsWords() goes through
 * wordsWhileTyping(), which also cuts off codes that are only begun. An empty optional means that
 * time ran out, and it is passed up at each level, never read as "no difference".
 */
#include "core/coding/participantwords.h"

#include "core/coding/codepatterns.h"
#include "core/coding/settingssnapshot.h"
#include "core/data/matchdeadline.h"
#include "core/data/subjectfile.h"
#include "core/history/storyoriginals.h"
#include "core/settings/fieldnames.h"

#include <algorithm>

ParticipantWords::ParticipantWords(const SettingsSnapshot &settings)
    : m_patterns(settings.codePatterns())
    , m_codes(settings.exactCodes())
    , m_codeMatch(settings.codeMatch())
    , m_scheme(settings.codeScheme())
{}

std::optional<QString> ParticipantWords::of(const QString &response,
                                            const MatchDeadline &deadline) const
{
    std::optional<QString> words = m_patterns.isEmpty()
                                       ? response
                                       : CodePatterns::removeCodes(response, m_codeMatch, deadline);
    if (!words)
        return std::nullopt;
    // A code the settings do not know (a typo, "=ach9"), or one being typed,
    // is still the scorer's, not the participant's. Without a literal start every word would look
    // like a code, so only a syntax with one takes such tokens out.
    if (!m_scheme.codeStart().isEmpty()) {
        // Searched in the text left by the first step, because the positions are used to cut that
        // same text.
        const QList<CodeScheme::Occurrence> codes = m_scheme.occurrences(*words, deadline);
        // The list may be incomplete now, and cutting by it would leave codes among the words.
        if (deadline.hasPassed())
            return std::nullopt;
        // From back to front, so that the positions still to come stay right. With tokens of
        // length 5 at 3 and 9, removing the first one first would move the second to 4.
        for (auto code = codes.crbegin(); code != codes.crend(); ++code)
            words->remove(code->position, code->length);
        // The start alone is a code being begun.
        QStringList kept = words->simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Only a start standing alone goes here: "ja =" becomes "ja", while "ja=" stays as it is
        // until wordsWhileTyping() cuts it.
        kept.removeAll(m_scheme.codeStart());
        return kept.join(QLatin1Char(' '));
    }
    return words->simplified();
}

std::optional<bool> ParticipantWords::differ(const QString &a, const QString &b,
                                             const MatchDeadline &deadline) const
{
    // Most stories were never edited: the same text has the same words.
    if (a == b)
        return false;
    const std::optional<QString> wordsOfA = of(a, deadline);
    // Both texts share one deadline, so b is not tried once a has run out of time; an empty
    // wordsOfB covers both cases.
    const std::optional<QString> wordsOfB = wordsOfA ? of(b, deadline) : std::nullopt;
    if (!wordsOfB)
        return std::nullopt;
    return *wordsOfA != *wordsOfB;
}

std::optional<bool> ParticipantWords::editKeepsWords(const QString &before, const QString &after,
                                                     const MatchDeadline &deadline) const
{
    // With a pattern "=ach1", going from "Fenster auf" to "Fenster= auf" keeps the words: both
    // give "Fenster", "auf". differ() would call these two different.
    const std::optional<QStringList> wordsBefore = wordsWhileTyping(before, deadline);
    const std::optional<QStringList> wordsAfter =
        wordsBefore ? wordsWhileTyping(after, deadline) : std::nullopt;
    if (!wordsAfter)
        return std::nullopt;
    return *wordsBefore == *wordsAfter;
}

bool ParticipantWords::isCodeBeginning(const QString &text) const
{
    // A beginning is compared with the pattern as written, a complete code by matching. For
    // "=a[bc]", "=a" passes the first test and "=ab" only the second. Both lists are read with one
    // index, so they must be in the same order. Every pattern starts with an empty text, so text
    // must not be empty.
    for (qsizetype i = 0; i < m_patterns.size(); ++i) {
        if (m_patterns.at(i).startsWith(text) || m_codes.at(i).exactMatch(text))
            return true;
    }
    return false;
}

// A code being typed may hang on a word ("Fenster=af"); it is cut off there.
std::optional<QStringList> ParticipantWords::wordsWhileTyping(const QString &response,
                                                              const MatchDeadline &deadline) const
{
    const std::optional<QString> words = of(response, deadline);
    if (!words)
        return std::nullopt;
    QStringList kept;
    const QStringList tokens = words->split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        if (deadline.hasPassed())
            return std::nullopt;
        qsizetype end = token.size();
        // Tries the longest ending first, so the cut falls at the earliest place where a code can
        // begin. A token that is a code from its first character gets end 0 and is dropped.
        for (qsizetype start = 0; start < token.size(); ++start) {
            if (isCodeBeginning(token.mid(start))) {
                end = start;
                break;
            }
        }
        if (end > 0)
            kept.append(token.left(end));
    }
    return kept;
}

std::optional<QList<bool>> ParticipantWords::changedStories(const SubjectFile &record,
                                                            const StoryOriginals &originals,
                                                            const MatchDeadline &deadline) const
{
    const QList<StoryKey> stories = record.storyKeys();
    // Starts as unchanged, which is what a story without an original keeps.
    QList<bool> changed(stories.size(), false);
    for (int i = 0; i < stories.size(); ++i) {
        const std::optional<QString> original = originals.response(stories.at(i));
        if (!original)
            continue;
        const std::optional<bool> differs =
            differ(*original, record.value(i, FieldNames::response), deadline);
        // One story without an answer voids the whole list, as a false in its place would read as
        // unchanged.
        if (!differs)
            return std::nullopt;
        changed[i] = *differs;
    }
    return changed;
}
