#include "core/agreement/agreementstatistics.h"

#include <QtGlobal>

#include <cmath>

// The sums of squares are computed from integer sums and kept scaled by the
// number of ratings, so they are exact: whether a measure is defined is then
// decided by an exact zero, not by a floating-point tolerance.
namespace {

constexpr qint64 raterCount = 2;

qint64 square(qint64 value)
{
    return value * value;
}

} // namespace

namespace AgreementStatistics {

std::optional<double> intraclassCorrelation(const QList<int> &byA, const QList<int> &byB)
{
    Q_ASSERT(byA.size() == byB.size());
    const qint64 n = byA.size();
    if (n < 2)
        return std::nullopt;

    const qint64 ratings = n * raterCount;
    qint64 sumOfSquares = 0;
    qint64 sumOfSquaredSubjectTotals = 0;
    qint64 totalA = 0;
    qint64 totalB = 0;
    for (qint64 i = 0; i < n; ++i) {
        totalA += byA.at(i);
        totalB += byB.at(i);
        sumOfSquares += square(byA.at(i)) + square(byB.at(i));
        sumOfSquaredSubjectTotals += square(qint64(byA.at(i)) + byB.at(i));
    }
    const qint64 sum = totalA + totalB;

    // Each sum of squares multiplied by the number of ratings.
    const qint64 total = ratings * sumOfSquares - square(sum);
    const qint64 subjects = n * sumOfSquaredSubjectTotals - square(sum);
    const qint64 scorers = raterCount * (square(totalA) + square(totalB)) - square(sum);
    const qint64 residual = total - subjects - scorers;

    // (MSR - MSE) / (MSR + (k - 1) MSE + k (MSC - MSE) / n), with the mean
    // squares over n - 1, k - 1 and (n - 1)(k - 1) degrees of freedom,
    // multiplied through by ratings × (n - 1) × n.
    const qint64 numerator = n * (subjects - residual);
    const qint64 denominator =
        n * (subjects + (raterCount - 1) * residual) + raterCount * ((n - 1) * scorers - residual);
    if (denominator == 0)
        return std::nullopt;
    return double(numerator) / double(denominator);
}

std::optional<double> pearsonCorrelation(const QList<int> &byA, const QList<int> &byB)
{
    Q_ASSERT(byA.size() == byB.size());
    const qint64 n = byA.size();
    if (n < 2)
        return std::nullopt;

    qint64 sumA = 0;
    qint64 sumB = 0;
    qint64 sumOfSquaresA = 0;
    qint64 sumOfSquaresB = 0;
    qint64 sumOfProducts = 0;
    for (qint64 i = 0; i < n; ++i) {
        sumA += byA.at(i);
        sumB += byB.at(i);
        sumOfSquaresA += square(byA.at(i));
        sumOfSquaresB += square(byB.at(i));
        sumOfProducts += qint64(byA.at(i)) * byB.at(i);
    }

    // n times the sums of squared deviations and of their products.
    const qint64 varianceA = n * sumOfSquaresA - square(sumA);
    const qint64 varianceB = n * sumOfSquaresB - square(sumB);
    if (varianceA == 0 || varianceB == 0)
        return std::nullopt;
    const qint64 covariance = n * sumOfProducts - sumA * sumB;
    return double(covariance) / std::sqrt(double(varianceA) * double(varianceB));
}

} // namespace AgreementStatistics
