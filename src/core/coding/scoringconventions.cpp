/*
 * Gathers the word count method, the sentence rule and the added abbreviations from the settings
 * into one value.
 */
#include "core/coding/scoringconventions.h"

#include "core/settings/settingskeys.h"

#include <QRegularExpression>

ScoringConventions ScoringConventions::fromSettings()
{
    ScoringConventions conventions;
    conventions.wordCount =
        WordCountMethods::fromSettingsValue(SettingsKeys::wordCountMethod.value());
    conventions.sentenceRule = SentenceRules::fromSettings();
    // Any run of white space separates entries; a blank setting gives none.
    conventions.addedAbbreviations = SettingsKeys::abbreviations.value().split(
        QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return conventions;
}
