#pragma once

#include "core/agreement/confidenceinterval.h"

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

// The 95% interval of ICC(2,1) after McGraw and Wong (1996), from the F
// distribution with Satterthwaite's degrees of freedom. Undefined where the
// ICC is; [1, 1] when the two scorers' totals are the same for every subject.
std::optional<ConfidenceInterval> intraclassCorrelationInterval(const QList<int> &byA,
                                                                const QList<int> &byB);

std::optional<double> pearsonCorrelation(const QList<int> &byA, const QList<int> &byB);

// The 95% interval of Pearson's r through Fisher's z; undefined where r is
// and for fewer than four subjects. A perfect r has the interval [r, r].
std::optional<ConfidenceInterval> pearsonCorrelationInterval(const QList<int> &byA,
                                                             const QList<int> &byB);

} // namespace AgreementStatistics
