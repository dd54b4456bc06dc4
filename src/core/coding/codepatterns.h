#pragma once

#include <QList>
#include <QRegExp>
#include <QString>
#include <QStringList>

#include <optional>

class MatchDeadline;

// The rules for annotation codes: how a code is found in a text and how the
// words of a response are counted. Codes and the code syntax are regular
// expressions (QRegExp syntax) and are deliberately not escaped; the settings
// turn into patterns in SettingsSnapshot.
namespace CodePatterns {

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

// The words of text once the matches of codes (a codeMatch() of the code
// patterns) are removed; incomplete once the deadline has passed.
int countWords(const QString &text, const QRegExp &codes, const MatchDeadline &deadline);

} // namespace CodePatterns
