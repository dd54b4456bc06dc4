#pragma once

#include <QString>

// Something the code checks found in a response: an unknown code, or a code
// that breaks the scoring rule.
struct CodeFinding
{
    enum class Kind
    {
        UnknownCode,
        // A group coded again in the same sentence, no other group between.
        RepeatedInSentence,
        // A group coded in the sentence after one that has it, no other group between.
        ConsecutiveSentences,
    };

    Kind kind = Kind::UnknownCode;
    // The code as it stands in the text: [position, position + length).
    int position = 0;
    int length = 0;
    // Counted from 1.
    int sentence = 0;
    QString code;
    // The group of a legal code; -1 for an unknown one.
    int group = -1;

    bool operator==(const CodeFinding &other) const
    {
        return kind == other.kind && position == other.position && length == other.length &&
               sentence == other.sentence && code == other.code;
    }
};
