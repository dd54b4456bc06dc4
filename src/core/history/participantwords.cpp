/*
 * Tells whether an edit touched only codes, by stripping the codes from both texts and comparing
 * the words left over. The patterns are read once at construction, so an object does not follow
 * later changes of the settings.
 */
#include "core/history/participantwords.h"

#include "core/coding/codepatterns.h"

#include <QRegExp>

#include <algorithm>

ParticipantWords::ParticipantWords()
    : m_patterns(CodePatterns::codePatterns(true))
{}

QString ParticipantWords::of(const QString &response) const
{
    if (m_patterns.isEmpty())
        return response.simplified();
    return CodePatterns::codeMatch(m_patterns).removeIn(response).simplified();
}

bool ParticipantWords::editKeepsWords(const QString &before, const QString &after) const
{
    return wordsWhileTyping(before) == wordsWhileTyping(after);
}

bool ParticipantWords::isCodeBeginning(const QString &text) const
{
    return std::any_of(m_patterns.cbegin(), m_patterns.cend(), [&text](const QString &pattern) {
        // The first test takes the text as a literal start of the pattern's source, the second as
        // a complete code.
        return pattern.startsWith(text) || QRegExp(pattern).exactMatch(text);
    });
}

// A code being typed may hang on a word ("Fenster=af"); it is cut off there.
QStringList ParticipantWords::wordsWhileTyping(const QString &response) const
{
    QStringList words;
    const QStringList tokens = of(response).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        qsizetype end = token.size();
        // Tries the longest remainder first, so the cut falls at the earliest possible code. If
        // "=af" begins a pattern and no longer remainder does, "Fenster=af" is cut at 7 and leaves
        // "Fenster"; a cut at 0 drops the token.
        for (qsizetype start = 0; start < token.size(); ++start) {
            if (isCodeBeginning(token.mid(start))) {
                end = start;
                break;
            }
        }
        if (end > 0)
            words.append(token.left(end));
    }
    return words;
}
