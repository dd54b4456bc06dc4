#pragma once

#include <QList>
#include <QRegExp>
#include <QString>
#include <QStringList>

class MatchDeadline;

// One sentence of a response: the characters [start, end) of the text. The codes
// that stand right after a sentence's end mark belong to it, so end lies after them.
struct SentenceSpan
{
    int start = 0;
    int end = 0;

    bool operator==(const SentenceSpan &other) const
    {
        return start == other.start && end == other.end;
    }
};

// Splits a response into the sentences the scoring rules count in. A sentence ends
// at a run of ".", "!" or "?" followed by white space or the end of the text; codes
// after that end, separated from it only by white space and other codes, still
// belong to the sentence before. Abbreviations ("Dr.") end a sentence too: the
// rule cannot tell them apart. Blank stretches make no sentence.
class SentenceSplitter
{
public:
    // codePatterns: the legal codes in the code syntax; none means no code follows.
    explicit SentenceSplitter(const QStringList &codePatterns);

    // Codes after an end mark are no longer joined to it once the deadline
    // has passed.
    QList<SentenceSpan> split(const QString &text, const MatchDeadline &deadline) const;

    // The index of the sentence of split() that holds position: the last one
    // starting at or before it, since the sentences follow each other without gaps.
    static int indexAt(const QList<SentenceSpan> &sentences, int position);

private:
    int codeLengthAt(const QString &text, int position, const MatchDeadline &deadline) const;

    QRegExp m_codeMatch;
    bool m_hasCodes = false;
};
