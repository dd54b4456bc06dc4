/*
 * Turns a scoring rule into its stored word and back, the way back comparing against the words of
 * the way out.
 */
#include "core/coding/sentencerule.h"

#include "core/settings/settingskeys.h"

namespace SentenceRules {

QString settingsValue(SentenceRule rule)
{
    switch (rule) {
    case SentenceRule::None:
        return QStringLiteral("none");
    case SentenceRule::OncePerSentence:
        return QStringLiteral("oncePerSentence");
    case SentenceRule::SecondSentence:
        return QStringLiteral("secondSentence");
    }
    return SettingsKeys::sentenceRule.defaultValue;
}

SentenceRule fromSettingsValue(const QString &value)
{
    // OncePerSentence is missing here because the fallback below returns it; any further rule must
    // be listed.
    for (SentenceRule rule : {SentenceRule::None, SentenceRule::SecondSentence}) {
        if (value == settingsValue(rule))
            return rule;
    }
    return SentenceRule::OncePerSentence;
}

} // namespace SentenceRules
