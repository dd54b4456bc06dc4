#pragma once

#include "core/coding/abbreviations.h"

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

// Splits a response into the sentences a reader counts, the units the scoring
// rules count in. A run of ".", "!", "?" or "…" followed by a blank or the end
// of the text ends a sentence, whatever the case of the next word, and so does
// a full-width "。", "！" or "？" without a blank; a closing quote or bracket
// right after the mark still belongs to the sentence, while a bracket closing
// an aside opened after words of the sentence ends it not ("nie(!) tun",
// "(wer weiß?) dann"). A full stop ends none
// after an abbreviation ("Dr.", "z.B.", a single letter as in "Hans A.
// Müller"), after a number of up to three digits before a word ("der 2.
// Weltkrieg"), and an ellipsis ends none before a lower-case word ("He
// waited... and waited."). What follows an end without words of its own,
// separated by blanks (codes, brackets, punctuation: "blue. (=aff1)"),
// belongs to the sentence before; a piece without words at the start, to the
// sentence after. Blank stretches make no sentence.
class SentenceSplitter
{
public:
    // codePatterns: the legal codes in the code syntax; none means no code follows.
    explicit SentenceSplitter(const QStringList &codePatterns,
                              const Abbreviations &abbreviations = Abbreviations());

    // Codes are no longer told apart from other text once the deadline has
    // passed.
    QList<SentenceSpan> split(const QString &text, const MatchDeadline &deadline) const;

    // The index of the sentence of split() that holds position: the last one
    // starting at or before it, since the sentences follow each other without gaps.
    static int indexAt(const QList<SentenceSpan> &sentences, int position);

private:
    struct CodeSpans;

    bool endsNoSentence(const QString &text, int markStart, int markEnd, int next,
                        const CodeSpans &codes) const;
    static bool closesAside(const QString &text, int sentenceStart, int markStart, int markEnd,
                            int after, const CodeSpans &codes);
    int joinedEnd(const QString &text, int end, const CodeSpans &codes) const;

    QRegExp m_codeMatch;
    bool m_hasCodes = false;
    Abbreviations m_abbreviations;
};
