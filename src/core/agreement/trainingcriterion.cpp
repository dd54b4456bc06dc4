#include "core/agreement/trainingcriterion.h"

#include "core/settings/settingskeys.h"

#include <QDebug>

TrainingCriterion TrainingCriterion::ofStored(double level)
{
    if (!(level > 0 && level <= 1)) {
        // Reported as a stored value of the wrong type is; the default holds.
        qWarning().noquote()
            << "ignored setting" << SettingsKeys::agreementCriterion.key
            << QStringLiteral("(%1 is not above 0 and at most 1)").arg(QString::number(level));
        return TrainingCriterion(SettingsKeys::agreementCriterion.defaultValue);
    }
    return TrainingCriterion(level);
}
