#include "core/coding/sentencerule.h"

#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QSettings>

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
    return SettingsKeys::Defaults::sentenceRule;
}

SentenceRule fromSettingsValue(const QString &value)
{
    for (SentenceRule rule : {SentenceRule::None, SentenceRule::SecondSentence}) {
        if (value == settingsValue(rule))
            return rule;
    }
    return SentenceRule::OncePerSentence;
}

SentenceRule fromSettings()
{
    return fromSettingsValue(
        appSettings()
            ->value(SettingsKeys::sentenceRule, SettingsKeys::Defaults::sentenceRule)
            .toString());
}

} // namespace SentenceRules
