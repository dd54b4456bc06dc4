/*
 * Defines the program's constant texts and composes the path of its data folder from one of them.
 */
#include "core/settings/appconstants.h"

#include "core/settings/fieldnames.h"

#include <QStandardPaths>

const QString AppConstants::defaultCodeColor = QStringLiteral("#6f6f6f");
const QString AppConstants::responseMarker = QStringLiteral("#response: ");
const QString AppConstants::noteMarker = QStringLiteral("#note: ");
const QStringList AppConstants::requiredFields = {
    FieldNames::date,     FieldNames::time,      FieldNames::subject,   FieldNames::blocknum,
    FieldNames::trialnum, FieldNames::blockcode, FieldNames::trialcode, FieldNames::response,
};
const QString AppConstants::programName = QStringLiteral("Quillmar");

QString AppConstants::userDataFolder()
{
    // GenericDataLocation holds no program name, so it is added here; the folder itself is not
    // created.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1Char('/') + programName;
}
