#include "core/coding/codepatterns.h"

#include "core/coding/wordscanner.h"
#include "core/data/matchdeadline.h"
#include "core/data/userpattern.h"

namespace CodePatterns {

namespace {

QString codeMatchPattern(const QStringList &patterns)
{
    return QLatin1Char('(') + patterns.join(QLatin1Char('|')) + QStringLiteral(")\\b");
}

// The pattern of no codes at all matches nothing but the empty text at each
// word boundary, so removing its matches leaves every text as it is; with the
// codes of a first start, that is a search per word saved.
bool matchesOnlyNothing(const QRegExp &pattern)
{
    static const QString noCodes = codeMatchPattern({});
    return pattern.pattern() == noCodes;
}

// Removes every match of pattern from text as QRegExp::removeIn() does (the
// matches of a round found in the text of that round, up to 2047 of them, a
// match of nothing stepping on by one character), but asks the deadline
// between searches.
QString removeMatches(const QRegExp &pattern, const QString &text, const MatchDeadline &deadline)
{
    if (matchesOnlyNothing(pattern))
        return text;
    constexpr int roundSize = 2047;
    QString result = text;
    QRegExp::CaretMode caretMode = QRegExp::CaretAtZero;
    int index = 0;
    while (index != -1) {
        QList<std::pair<int, int>> matches;
        int removed = 0;
        while (matches.size() < roundSize) {
            index = deadline.search(pattern, result, index, caretMode);
            if (index == -1)
                break;
            const int length = pattern.matchedLength();
            matches.append({index, length});
            index += length;
            removed += length;
            // Without this step a match of nothing would be found at the same place again.
            if (length == 0)
                ++index;
        }
        if (matches.isEmpty())
            break;
        // Moves the resume position into the shortened text: after 2047 matches of 3 characters
        // each, it lies 6141 characters earlier.
        if (index != -1)
            index -= removed;
        QString kept;
        kept.reserve(result.size() - removed);
        int copyStart = 0;
        for (const auto &[position, length] : std::as_const(matches)) {
            kept += QStringView(result).mid(copyStart, position - copyStart);
            copyStart = position + length;
        }
        kept += QStringView(result).mid(copyStart);
        result = kept;
        // In later rounds the start of the shortened text may be the middle of the original, so a
        // caret must not match there.
        caretMode = QRegExp::CaretWontMatch;
    }
    return result;
}

} // namespace

QRegExp codeMatch(const QStringList &patterns)
{
    return UserPattern::compile(codeMatchPattern(patterns));
}

std::optional<QString> literalText(const QString &pattern)
{
    static const QString specials = QStringLiteral(".*+?^$()[]{}|");
    QString text;
    for (int i = 0; i < pattern.size(); ++i) {
        QChar c = pattern.at(i);
        if (c == QLatin1Char('\\')) {
            if (++i == pattern.size() || pattern.at(i).isLetterOrNumber())
                return std::nullopt;
            c = pattern.at(i);
        } else if (specials.contains(c)) {
            return std::nullopt;
        }
        text += c;
    }
    if (!QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp).exactMatch(text))
        return std::nullopt;
    return text;
}

// The pattern "a+" in "aaa" counts 3, once from each start. The loop condition keeps the search
// start inside the text, so an empty text gives 0 without a search.
int countMatchStarts(const QRegExp &pattern, const QString &text, const MatchDeadline &deadline)
{
    int count = 0;
    int position = -1;
    while (position < text.size() - 1) {
        position = deadline.search(pattern, text, position + 1);
        if (position < 0)
            break;
        ++count;
    }
    return count;
}

std::optional<QString> removeCodes(const QString &text, const QRegExp &codes,
                                   const MatchDeadline &deadline)
{
    QString kept = removeMatches(codes, text, deadline);
    // Asked after the removal, because a text from which only some codes were removed must not be
    // taken for the result.
    if (deadline.hasPassed())
        return std::nullopt;
    return kept;
}

int countWords(const QString &text, const QRegExp &codes, const MatchDeadline &deadline)
{
    // Codes go before the replacements below, which would otherwise change a hyphen or full stop
    // inside a code and keep it from matching.
    QString words = removeMatches(codes, text, deadline);
    // Parts joined by a hyphen or a full stop are separated by a blank for the scanner:
    // "well-known" becomes "well known" and "end.Then" becomes "end. Then".
    words.replace(QLatin1Char('-'), QLatin1Char(' '));
    words.replace(QLatin1Char('.'), QStringLiteral(". "));
    return WordScanner::count(words);
}

} // namespace CodePatterns
