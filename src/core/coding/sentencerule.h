#pragma once

#include <QString>

// Which scoring rule the code checks hold the codes of a response to.
enum class SentenceRule
{
    // Nothing is checked but the codes themselves.
    None,
    // A group is coded at most once per sentence, unless another group's code
    // stands between the two.
    OncePerSentence,
    // As OncePerSentence, and a group is not coded in two consecutive
    // sentences unless another group's code stands between them.
    SecondSentence,
};

namespace SentenceRules {

// The value stored in the settings ("none", "oncePerSentence", "secondSentence").
QString settingsValue(SentenceRule rule);

// The rule of a stored value; the default rule for any other value.
SentenceRule fromSettingsValue(const QString &value);

} // namespace SentenceRules
