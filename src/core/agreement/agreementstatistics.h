#pragma once

#include <QList>

#include <optional>

// Reliability of two scorers' totals over the same subjects: element i of
// both lists belongs to subject i. Both measures are empty (undefined) for
// fewer than two subjects and where the totals leave them without variance.
namespace AgreementStatistics {

// ICC(2,1) after Shrout and Fleiss: two-way random effects, absolute
// agreement, single rater. A scorer who codes more than the other throughout
// lowers it, unlike Pearson's r.
std::optional<double> intraclassCorrelation(const QList<int> &byA, const QList<int> &byB);

std::optional<double> pearsonCorrelation(const QList<int> &byA, const QList<int> &byB);

} // namespace AgreementStatistics
