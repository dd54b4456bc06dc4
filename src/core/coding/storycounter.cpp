#include "core/coding/storycounter.h"

#include "core/coding/codepatterns.h"
#include "core/coding/wordscanner.h"
#include "core/data/matchdeadline.h"

#include <QHash>

#include <cstring>
#include <optional>

namespace {

using Kind = WordScanner::Kind;

constexpr QByteArrayView utf8Bom("\xEF\xBB\xBF");

// What the character at i is to the patterns, and how many units it takes.
// In UTF-8 a character beyond the first 65,536 is two UTF-16 units to the
// patterns, surrogates that are neither word nor blank: one such unit
// stands for both, since two of them in a row change no boundary.
struct Character
{
    Kind kind;
    int length;
};

// Most stories are mostly ASCII: its kinds are looked up.
const std::array<Kind, 128> asciiKinds = [] {
    std::array<Kind, 128> kinds{};
    for (char16_t unit = 0; unit < 128; ++unit)
        kinds[unit] = WordScanner::kindOf(unit);
    return kinds;
}();

inline Character characterAt(const char16_t *text, qsizetype, qsizetype i)
{
    const char16_t unit = text[i];
    return {unit < 128 ? asciiKinds[unit] : WordScanner::kindOf(unit), 1};
}

inline Character characterAt(const char *text, qsizetype size, qsizetype i)
{
    const auto byte = uchar(text[i]);
    if (byte < 0x80)
        return {asciiKinds[byte], 1};
    const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    // Valid UTF-8 is whole; a cut-off tail is no character of any kind.
    if (i + length > size)
        return {Kind::Other, int(size - i)};
    if (length == 4)
        return {Kind::Other, 4};
    const auto next = [&](int k) {
        return char16_t(uchar(text[i + k]) & 0x3F);
    };
    const char16_t unit = length == 2 ? char16_t(((byte & 0x1F) << 6) | next(1))
                                      : char16_t(((byte & 0x0F) << 12) | (next(1) << 6) | next(2));
    return {WordScanner::kindOf(unit), length};
}

const char16_t *unitsOf(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}

bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

StoryCounter::StoryCounter(const QStringList &codePatterns, const QStringList &countedWords)
    : m_codeCount(codePatterns.size())
    , m_wordCount(countedWords.size())
{
    QHash<QString, int> literalOf;
    const auto add = [&](const QString &pattern, bool isCode, int index) {
        const std::optional<QString> text = CodePatterns::literalText(pattern);
        // An empty form or half a surrogate pair has no one place in UTF-8.
        if (!text || text->isEmpty() || hasLoneSurrogate(*text)) {
            m_onePass = false;
            return;
        }
        auto found = literalOf.constFind(*text);
        if (found == literalOf.cend()) {
            found = literalOf.insert(*text, int(m_literals.size()));
            Literal literal;
            literal.text = *text;
            literal.utf8 = text->toUtf8();
            literal.endsInWord = WordScanner::kindOf(text->back().unicode()) == Kind::Word;
            m_literals.push_back(literal);
            m_byFirstUnit[text->front().unicode() & 0xFF].push_back(found.value());
            m_byFirstByte[uchar(literal.utf8.front())].push_back(found.value());
            m_startsLiteral[text->front().unicode() & 0xFF] = true;
            m_startsLiteral[256 + uchar(literal.utf8.front())] = true;
        }
        Literal &literal = m_literals[size_t(found.value())];
        literal.isCode = literal.isCode || isCode;
        (isCode ? literal.codes : literal.countedWords).append(index);
    };
    for (int k = 0; k < codePatterns.size(); ++k)
        add(codePatterns.at(k), true, k);
    for (int k = 0; k < countedWords.size(); ++k)
        add(countedWords.at(k), false, k);
    if (m_onePass) {
        // The table by UTF-16 unit marks every ASCII start (and a few more).
        for (size_t unit = 0; unit < 128; ++unit)
            m_plainWordUnit[unit] = asciiKinds[unit] == Kind::Word && !m_startsLiteral[unit];
        return;
    }
    m_literals.clear();
    m_allCodes = CodePatterns::codeMatch(codePatterns);
    for (const QString &pattern : codePatterns)
        m_codeMatches.append(CodePatterns::codeMatch({pattern}));
    for (const QString &word : countedWords)
        m_wordMatches.append(CodePatterns::codeMatch({word}));
}

StoryCounter::Counts StoryCounter::emptyCounts() const
{
    Counts counts;
    counts.countedWords.resize(m_wordCount);
    counts.codes.resize(m_codeCount);
    return counts;
}

StoryCounter::Counts StoryCounter::count(QStringView text, const MatchDeadline &deadline) const
{
    if (!m_onePass)
        return regExpCount(text.toString(), deadline);
    Counts counts = emptyCounts();
    scan(reinterpret_cast<const char16_t *>(text.utf16()), text.size(), counts);
    return counts;
}

StoryCounter::Counts StoryCounter::count(QByteArrayView utf8, const MatchDeadline &deadline) const
{
    if (!m_onePass) {
        // As a data file's field is read: its text may begin with U+FEFF,
        // which QString::fromUtf8 would drop.
        const bool bom = utf8.startsWith(utf8Bom);
        QString text = QString::fromUtf8(bom ? utf8.sliced(utf8Bom.size()) : utf8);
        if (bom)
            text.prepend(QChar(0xFEFF));
        return regExpCount(text, deadline);
    }
    Counts counts = emptyCounts();
    scan(utf8.data(), utf8.size(), counts);
    return counts;
}

// Counts the literals of candidates that stand at i and end at a word
// boundary; the length of the longest code among them, 0 without one.
template<typename Unit>
qsizetype StoryCounter::countAt(const Unit *text, qsizetype size, qsizetype i,
                                const std::vector<int> &candidates, Counts &counts) const
{
    qsizetype longestCode = 0;
    for (const int index : candidates) {
        const Literal &literal = m_literals[size_t(index)];
        const Unit *form;
        qsizetype length;
        if constexpr (sizeof(Unit) == 1) {
            form = literal.utf8.constData();
            length = literal.utf8.size();
        } else {
            form = unitsOf(literal.text);
            length = literal.text.size();
        }
        if (length > size - i || std::memcmp(form, text + i, size_t(length) * sizeof(Unit)))
            continue;
        const qsizetype end = i + length;
        const bool wordFollows = end < size && characterAt(text, size, end).kind == Kind::Word;
        if (literal.endsInWord == wordFollows)
            continue;
        for (const int code : literal.codes)
            ++counts.codes[code];
        for (const int word : literal.countedWords)
            ++counts.countedWords[word];
        if (literal.isCode)
            longestCode = qMax(longestCode, length);
    }
    return longestCode;
}

// Each literal counts at every place where it ends at a word boundary; the
// words are counted as if the codes were cut out first, each at the
// leftmost place left and there the longest, as the regular expression of
// all codes removes them, with hyphens as blanks and a blank after each full
// stop.
template<typename Unit>
void StoryCounter::scan(const Unit *text, qsizetype size, Counts &counts) const
{
    constexpr bool isUtf8 = sizeof(Unit) == 1;
    const auto &byFirst = isUtf8 ? m_byFirstByte : m_byFirstUnit;
    const bool *startsLiteral = m_startsLiteral.data() + (isUtf8 ? 256 : 0);
    WordScanner words;
    qsizetype removedUntil = 0;
    for (qsizetype i = 0; i < size;) {
        const Unit unit = text[i];
        const size_t bucket = size_t(unit) & 0xFF;
        const qsizetype longestCode =
            startsLiteral[bucket] ? countAt(text, size, i, byFirst[bucket], counts) : 0;
        if (i >= removedUntil && longestCode > 0)
            removedUntil = i + longestCode;
        const Character character = characterAt(text, size, i);
        i += character.length;
        if (i - character.length < removedUntil)
            continue;
        if (unit == Unit('-')) {
            words.add(Kind::Blank);
        } else if (unit == Unit('.')) {
            words.add(Kind::Other);
            words.add(Kind::Blank);
        } else {
            words.add(character.kind);
            // More ASCII word characters change nothing for the words; only
            // a place where a literal may start must be looked at.
            if (character.kind == Kind::Word) {
                while (i < size && size_t(text[i]) < 128 && m_plainWordUnit[size_t(text[i])])
                    ++i;
            }
        }
    }
    counts.words = words.words();
}

StoryCounter::Counts StoryCounter::regExpCount(const QString &text,
                                               const MatchDeadline &deadline) const
{
    Counts counts;
    counts.words = CodePatterns::countWords(text, m_allCodes, deadline);
    for (const QRegExp &word : m_wordMatches)
        counts.countedWords.append(CodePatterns::countMatchStarts(word, text, deadline));
    for (const QRegExp &code : m_codeMatches)
        counts.codes.append(CodePatterns::countMatchStarts(code, text, deadline));
    return counts;
}
