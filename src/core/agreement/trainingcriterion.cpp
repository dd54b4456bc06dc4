/*
 * Reads the agreement level from the settings; the negated test sends NaN to the default as well.
 */
#include "core/agreement/trainingcriterion.h"

#include "core/settings/settingskeys.h"

TrainingCriterion TrainingCriterion::ofSettings()
{
    const double level = SettingsKeys::agreementCriterion.value();
    if (!(level > 0 && level <= 1))
        return TrainingCriterion(SettingsKeys::agreementCriterion.defaultValue);
    return TrainingCriterion(level);
}
