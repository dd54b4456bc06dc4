#include "core/settings/appconstants.h"

const QString AppConstants::defaultCodeColor = QStringLiteral("#6f6f6f");
const QString AppConstants::responseMarker = QStringLiteral("#response: ");
const QString AppConstants::noteMarker = QStringLiteral("#note: ");
const QStringList AppConstants::requiredFields = {
    QStringLiteral("date"),      QStringLiteral("time"),     QStringLiteral("subject"),
    QStringLiteral("blocknum"),  QStringLiteral("trialnum"), QStringLiteral("blockcode"),
    QStringLiteral("trialcode"), QStringLiteral("response"),
};
const QRegExp AppConstants::wordPattern(QStringLiteral("\\b(\\S+)\\b"), Qt::CaseSensitive,
                                        QRegExp::RegExp);
const QString AppConstants::programName = QStringLiteral("Quillmar");
