#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

class MatchDeadline;

// Counts in a story what the exports count: its words once the codes are left
// out, each counted word and each code, every one wherever it ends at a word
// boundary (overlapping ones too). Built once from plain values, so that it
// reads no settings and compiles nothing per story.
//
// Where every code (already put into the code syntax) and every counted word
// is a literal text, as with "=[code]" and nearly every lab's syntax, one scan
// over the story finds them all, with no regular expression and no time
// limit; a story in valid UTF-8 is counted from its bytes. Any other pattern
// makes every count go through the regular expressions under the deadline.
class StoryCounter
{
public:
    struct Counts
    {
        int words = 0;
        // In the order of the counted words and of the codes given.
        QList<int> countedWords;
        QList<int> codes;
    };

    StoryCounter(const QStringList &codePatterns, const QStringList &countedWords);

    // Whether the counts come from one scan, which needs no deadline.
    bool isOnePass() const { return m_onePass; }

    // Incomplete once the deadline has passed.
    Counts count(QStringView text, const MatchDeadline &deadline) const;
    // The same of valid UTF-8.
    Counts count(QByteArrayView utf8, const MatchDeadline &deadline) const;

private:
    // One literal form and what it counts for; equal forms are one entry.
    struct Literal
    {
        QString text;
        QByteArray utf8;
        // Whether its last character is a word character: the word
        // boundary after it then needs a non-word character after it.
        bool endsInWord = false;
        bool isCode = false;
        QList<int> codes;
        QList<int> countedWords;
    };

    template<typename Unit>
    qsizetype countAt(const Unit *text, qsizetype size, qsizetype i,
                      const std::vector<int> &candidates, Counts &counts) const;
    template<typename Unit>
    void scan(const Unit *text, qsizetype size, Counts &counts) const;
    Counts regExpCount(const QString &text, const MatchDeadline &deadline) const;
    Counts emptyCounts() const;

    qsizetype m_codeCount = 0;
    qsizetype m_wordCount = 0;
    bool m_onePass = true;
    std::vector<Literal> m_literals;
    // The literals by the low byte of their first UTF-16 unit and by their
    // first UTF-8 byte.
    std::array<std::vector<int>, 256> m_byFirstUnit;
    std::array<std::vector<int>, 256> m_byFirstByte;
    // Whether any literal starts there: the unit's low byte, then 256 + the byte.
    std::array<bool, 512> m_startsLiteral{};
    // ASCII word characters no literal starts with.
    std::array<bool, 128> m_plainWordUnit{};
    // The regular expressions, where a pattern is no literal.
    QRegExp m_allCodes;
    QList<QRegExp> m_codeMatches;
    QList<QRegExp> m_wordMatches;
};
