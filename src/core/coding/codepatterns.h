#pragma once

#include <QList>
#include <QMap>
#include <QRegExp>
#include <QString>
#include <QStringList>

#include <optional>

class MatchDeadline;

// The rules for annotation codes: how the settings turn into code patterns, how
// a code is found in a text and how the words of a response are counted. The
// settings are read afresh on every call. Codes and the code syntax are regular
// expressions (QRegExp syntax) and are deliberately not escaped.
namespace CodePatterns {

// The legal codes of one group, split at single blanks with empty parts dropped.
QStringList legalCodes(int group);

// The name the scorer gave a group ("Group 1" ... until then).
QString groupName(int group);

// Every legal code that more than one group lists, with those groups in
// ascending order: a mistake the agreement and the scorer should know of.
QMap<QString, QList<int>> codesInSeveralGroups();

// The codes of one group, each put into the code syntax when withSyntax is set.
QStringList groupPatterns(int group, bool withSyntax);

// The patterns of all groups, group 0 first; duplicates stay, nothing is sorted.
QStringList codePatterns(bool withSyntax);

// The legal codes of all groups put into syntax, matched as codeMatch() does.
QRegExp syntaxMatch(const QString &syntax);

// Any of the patterns followed by a word boundary, case-sensitive.
QRegExp codeMatch(const QStringList &patterns);

// The one text a pattern matches when it is literal apart from escaped
// punctuation ("\\#" is "#"); nothing for any other pattern.
std::optional<QString> literalText(const QString &pattern);

// The number of positions at which pattern matches in text, resuming the search
// one character after each match start, so overlapping matches count separately.
// Counting stops once the deadline has passed; the count is incomplete then.
int countMatchStarts(const QRegExp &pattern, const QString &text, const MatchDeadline &deadline);

// text without the matches of codes, as QRegExp::removeIn() gives it, or
// nothing once the deadline has passed.
std::optional<QString> removeCodes(const QString &text, const QRegExp &codes,
                                   const MatchDeadline &deadline);

// The words of text once its codes are removed; incomplete once the deadline
// has passed.
int countWords(const QString &text, const MatchDeadline &deadline);
// The same with the codes given as codeMatch(codePatterns(true)), for callers
// that count many texts under the same settings.
int countWords(const QString &text, const QRegExp &codes, const MatchDeadline &deadline);

} // namespace CodePatterns
