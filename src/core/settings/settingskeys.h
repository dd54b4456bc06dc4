#pragma once

#include <QString>

// Every settings key of the program, with the defaults the settings dialog gives.
// Readers outside the dialog fall back to empty text (false for sortTrials).
namespace SettingsKeys {

inline const QString sortTrials = QStringLiteral("general/sortTrials");
inline const QString rowFilterField = QStringLiteral("rowFilter/field");
inline const QString rowFilterRegExp = QStringLiteral("rowFilter/regExp");
inline const QString codeSyntax = QStringLiteral("codes/codeSyntax");
inline const QString words = QStringLiteral("wordCount/words");
inline const QString exportCode = QStringLiteral("export/code");
inline const QString lastSubject = QStringLiteral("state/lastSubject");

constexpr int codeGroupCount = 8;
inline QString legalCodes(int group)
{
    return QStringLiteral("codes/legalCodes%1").arg(group);
}
inline QString codeColor(int group)
{
    return QStringLiteral("codes/codeColor%1").arg(group);
}
inline QString groupName(int group)
{
    return QStringLiteral("codes/groupName%1").arg(group);
}

namespace Defaults {
constexpr bool sortTrials = true;
inline const QString rowFilterField = QStringLiteral("trialcode");
inline const QString rowFilterRegExp = QStringLiteral("story*");
inline const QString codeSyntax = QStringLiteral("=[code]");
inline const QString words = QStringLiteral("nicht");
inline const QString exportCode =
    QStringLiteral("[SUBJECT]_[DATE]_[TIME]_[BLOCKNUM]_[TRIALCODE].txt");
inline QString groupName(int group)
{
    return QStringLiteral("Group %1").arg(group + 1);
}
} // namespace Defaults

} // namespace SettingsKeys
