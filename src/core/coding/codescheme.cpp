/*
 * Compiles the code syntax and the groups' code lists once, in the constructor, and then answers
 * questions about a text from those patterns. An unusable syntax ends the constructor early with
 * m_problem set and no codes stored. occurrences() merges two searches, one for legal codes and
 * one for code-like tokens, and names each match through codeIndexOf(). counts() works code by
 * code instead. An index into m_codes also fits m_exactMatches and m_codeMatches, so the three
 * must grow together.
 */
#include "core/coding/codescheme.h"

#include "core/coding/codepatterns.h"
#include "core/data/matchdeadline.h"
#include "core/data/userpattern.h"
#include "core/settings/appconstants.h"
#include "core/settings/settingskeys.h"

#include <QCoreApplication>

namespace {

const QString codePlaceholder = QStringLiteral("[code]");
// A run of letters and digits: word characters without the underscore.
const QString tokenBody = QStringLiteral("[^\\W_]+");

// As QRegExp's \w and the word boundary of the code match.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

} // namespace

CodeScheme::CodeScheme(const QString &syntax, const QStringList &groupCodes,
                       const QStringList &groupNames, const QStringList &groupColors)
{
    // Filled before the syntax is checked, so groupCount(), names and colours are there even when
    // the scheme is not usable. The code lists set the number of groups; surplus names or colours
    // are dropped.
    for (int group = 0; group < groupCodes.size(); ++group) {
        const QString name = groupNames.value(group).trimmed();
        m_groupNames.append(name.isEmpty() ? SettingsKeys::groupName(group).defaultValue : name);
        const QString color = groupColors.value(group);
        m_groupColors.append(color.isEmpty() ? AppConstants::defaultCodeColor : color);
    }

    if (!syntax.contains(codePlaceholder)) {
        m_problem =
            QCoreApplication::translate(
                "CodeScheme", "The code syntax \"%1\" has no [code], so no codes are found: "
                              "the codes panel, the completion and the code checks are off.")
                .arg(syntax);
        return;
    }
    // The placeholder must be replaced before compiling, as a pattern would read "[code]" as a set
    // of four letters. With "=[code]" this becomes "(?:=[^\W_]+)(?!\w)": "=ach9" matches whole,
    // while "=ach_9" gives no token, since each shorter run is followed by a word character. The
    // group keeps a "|" in the syntax from cutting off the lookahead.
    m_token = UserPattern::compile(QStringLiteral("(?:") +
                                   QString(syntax).replace(codePlaceholder, tokenBody) +
                                   QStringLiteral(")(?!\\w)"));
    if (!m_token.isValid()) {
        m_problem =
            QCoreApplication::translate(
                "CodeScheme", "The code syntax \"%1\" is not a valid pattern (%2): the codes "
                              "panel, the completion and the code checks are off.")
                .arg(syntax, m_token.errorString());
        return;
    }
    m_codeStart =
        CodePatterns::literalText(syntax.left(syntax.indexOf(codePlaceholder))).value_or(QString());

    QStringList patterns;
    for (int group = 0; group < groupCodes.size(); ++group) {
        for (const QString &code :
             groupCodes.at(group).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            LegalCode legal{code, group, QString(syntax).replace(codePlaceholder, code), {}};
            const QRegExp exact = UserPattern::compile(legal.pattern);
            // A code that is no valid pattern matches nothing, in the count
            // table neither; it would spoil the pattern of all codes.
            if (!exact.isValid())
                continue;
            legal.text = CodePatterns::literalText(legal.pattern).value_or(QString());
            // m_codes.size() is the index the code is about to get, so this has to come before the
            // append. When two codes have the same text, the first keeps the entry and
            // codeIndexOf() answers with it, though both are counted.
            if (!legal.text.isEmpty() && !m_codeOfText.contains(legal.text))
                m_codeOfText.insert(legal.text, m_codes.size());
            m_codes.append(legal);
            m_exactMatches.append(exact);
            m_codeMatches.append(CodePatterns::codeMatch({legal.pattern}));
            patterns.append(legal.pattern);
        }
    }
    // Without codes m_anyCode stays a default pattern; occurrences() checks m_codes before
    // searching with it.
    if (!patterns.isEmpty())
        m_anyCode = CodePatterns::codeMatch(patterns);
}

// Looks up literal codes by hash first, and tries only the codes without a literal text one by
// one. A literal code therefore wins over an earlier pattern: with "=a." at index 0 and "=ab" at
// index 1, the token "=ab" gives 1.
int CodeScheme::codeIndexOf(const QString &token, const MatchDeadline &deadline) const
{
    const auto literal = m_codeOfText.constFind(token);
    if (literal != m_codeOfText.cend())
        return literal.value();
    for (int code = 0; code < m_codes.size(); ++code) {
        if (m_codes.at(code).text.isEmpty() && deadline.exactMatch(m_exactMatches.at(code), token))
            return code;
    }
    return -1;
}

// Patterns that can match nothing are moved past by one character, so no
// search stands still.
QList<CodeScheme::Occurrence> CodeScheme::occurrences(const QString &text,
                                                      const MatchDeadline &deadline) const
{
    QList<Occurrence> legal;
    if (!isUsable())
        return legal;
    // First pass: legal codes, left to right without overlap, since each search resumes behind the
    // last match. A match that codeIndexOf() cannot name is left out here, but the second pass may
    // still find it as a token.
    if (!m_codes.isEmpty()) {
        for (int position = deadline.search(m_anyCode, text); position >= 0;) {
            const int length = m_anyCode.matchedLength();
            const int code = length > 0 ? codeIndexOf(text.mid(position, length), deadline) : -1;
            if (code >= 0)
                legal.append({position, length, code});
            position = deadline.search(m_anyCode, text, position + qMax(length, 1));
        }
    }

    QList<Occurrence> all;
    all.reserve(legal.size());
    int nextLegal = 0;
    for (int position = deadline.search(m_token, text); position >= 0;) {
        const int length = m_token.matchedLength();
        // Both searches run forward, so one index into legal is enough to merge them. Take "ab
        // =ach1 =ach9" with only "=ach1" legal, at 3 with length 5. The token at 3 overlaps it and
        // is dropped. The token at 9 first lets the legal code out, as 3 + 5 <= 9, and is then
        // added with code -1.
        while (nextLegal < legal.size() &&
               legal.at(nextLegal).position + legal.at(nextLegal).length <= position)
            all.append(legal.at(nextLegal++));
        const bool overlaps =
            nextLegal < legal.size() && legal.at(nextLegal).position < position + length;
        // A legal code the code match misses (one ending in punctuation
        // before a blank) is still a legal code here.
        if (length > 0 && !overlaps)
            all.append({position, length, codeIndexOf(text.mid(position, length), deadline)});
        position = deadline.search(m_token, text, position + qMax(length, 1));
    }
    // Legal codes that end behind the start of the last token, or stand after it, are still
    // waiting here.
    while (nextLegal < legal.size())
        all.append(legal.at(nextLegal++));
    return all;
}

QList<int> CodeScheme::counts(const QString &text, const MatchDeadline &deadline) const
{
    QList<int> result;
    result.reserve(m_codes.size());
    for (int code = 0; code < m_codes.size(); ++code)
        result.append(isUsable() ? countOf(code, text, deadline) : 0);
    return result;
}

// A literal code is found by plain search, then checked for the word boundary
// the code match wants after it.
int CodeScheme::countOf(int code, const QString &text, const MatchDeadline &deadline) const
{
    const QString &literal = m_codes.at(code).text;
    // An empty text marks a code that is a real pattern. It must not reach the plain search, where
    // back() needs at least one character.
    if (literal.isEmpty())
        return CodePatterns::countMatchStarts(m_codeMatches.at(code), text, deadline);
    const bool endsInWord = isWordCharacter(literal.back());
    int count = 0;
    for (int position = text.indexOf(literal); position >= 0;
         position = text.indexOf(literal, position + 1)) {
        const int end = position + literal.size();
        const bool wordFollows = end < text.size() && isWordCharacter(text.at(end));
        // A word boundary needs a word character on exactly one side. "=ach1" counts before a
        // comma or at the end of the text but not inside "=ach12"; a code ending in "!" counts
        // only when a word character follows it directly.
        if (endsInWord != wordFollows)
            ++count;
    }
    return count;
}
