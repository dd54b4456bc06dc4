#pragma once

#include "core/export/exportprovenance.h"

#include <QDateTime>
#include <QString>

struct AgreementReport;

// How a comparison of two scorers was made, for what it writes: both sides'
// data files, the subjects and stories compared, the settings that decide
// the codes and stories, and the training criterion when B is the expert.
namespace AgreementProvenance {

ExportProvenance of(const AgreementReport &report, const QString &what, const QDateTime &madeAt);

} // namespace AgreementProvenance
