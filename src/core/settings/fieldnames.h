#pragma once

#include <QString>

// The names of the data file's fields and the values the program writes into
// them. Inquisit writes the first eight; the program adds note and scored.
namespace FieldNames {

inline const QString date = QStringLiteral("date");
inline const QString time = QStringLiteral("time");
inline const QString subject = QStringLiteral("subject");
inline const QString blocknum = QStringLiteral("blocknum");
inline const QString trialnum = QStringLiteral("trialnum");
inline const QString blockcode = QStringLiteral("blockcode");
inline const QString trialcode = QStringLiteral("trialcode");
inline const QString response = QStringLiteral("response");
inline const QString note = QStringLiteral("note");
inline const QString scored = QStringLiteral("scored");

// The value of scored in the first story of a subject marked as scored.
inline const QString scoredValue = QStringLiteral("true");

} // namespace FieldNames
