#include "core/agreement/agreementstatistics.h"

#include <QtGlobal>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <cmath>

// The sums of squares are computed from integer sums and kept scaled by the
// number of ratings, so they are exact: whether a measure is defined is then
// decided by an exact zero, not by a floating-point tolerance.
namespace {

constexpr qint64 raterCount = 2;
// Each tail of a 95% interval.
constexpr double tailProbability = 0.025;

qint64 square(qint64 value)
{
    return value * value;
}

// The two-way analysis of variance of n subjects by two scorers: the sums of
// squares of subjects, scorers and the residual, each times the number of
// ratings.
struct TwoWaySums
{
    TwoWaySums(const QList<int> &byA, const QList<int> &byB)
        : n(byA.size())
    {
        Q_ASSERT(byA.size() == byB.size());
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
        const qint64 total = ratings * sumOfSquares - square(sum);
        subjects = n * sumOfSquaredSubjectTotals - square(sum);
        scorers = raterCount * (square(totalA) + square(totalB)) - square(sum);
        residual = total - subjects - scorers;
    }

    qint64 n = 0;
    qint64 subjects = 0;
    qint64 scorers = 0;
    qint64 residual = 0;
};

double upperQuantileOfF(double numeratorDegrees, double denominatorDegrees)
{
    return boost::math::quantile(boost::math::complement(
        boost::math::fisher_f(numeratorDegrees, denominatorDegrees), tailProbability));
}

} // namespace

namespace AgreementStatistics {

std::optional<double> intraclassCorrelation(const QList<int> &byA, const QList<int> &byB)
{
    const TwoWaySums sums(byA, byB);
    const qint64 n = sums.n;
    if (n < 2)
        return std::nullopt;

    // (MSR - MSE) / (MSR + (k - 1) MSE + k (MSC - MSE) / n), with the mean
    // squares over n - 1, k - 1 and (n - 1)(k - 1) degrees of freedom,
    // multiplied through by ratings × (n - 1) × n.
    const qint64 numerator = n * (sums.subjects - sums.residual);
    const qint64 denominator = n * (sums.subjects + (raterCount - 1) * sums.residual) +
                               raterCount * ((n - 1) * sums.scorers - sums.residual);
    if (denominator == 0)
        return std::nullopt;
    return double(numerator) / double(denominator);
}

std::optional<ConfidenceInterval> intraclassCorrelationInterval(const QList<int> &byA,
                                                                const QList<int> &byB)
{
    const std::optional<double> icc = intraclassCorrelation(byA, byB);
    if (!icc)
        return std::nullopt;
    const TwoWaySums sums(byA, byB);
    // No residual and no scorer effect: the totals are the same throughout.
    if (sums.residual == 0 && sums.scorers == 0)
        return ConfidenceInterval{1.0, 1.0};

    // The mean squares, all times the number of ratings (their ratios count).
    const double n = double(sums.n);
    const double k = double(raterCount);
    const double msr = double(sums.subjects) / (n - 1);
    const double msc = double(sums.scorers) / (k - 1);
    const double mse = double(sums.residual) / ((n - 1) * (k - 1));

    // Satterthwaite's degrees of freedom, numerator and denominator
    // multiplied by MSE² so that no residual (MSC / MSE infinite) stays finite.
    const double error = (n * (1 + (k - 1) * *icc) - k * *icc) * mse;
    const double scorerTerm = k * *icc * msc;
    const double degreesNumerator = (k - 1) * (n - 1) * (scorerTerm + error) * (scorerTerm + error);
    const double degreesDenominator = (n - 1) * scorerTerm * scorerTerm + error * error;
    if (!(degreesDenominator > 0))
        return std::nullopt;
    const double v = degreesNumerator / degreesDenominator;
    if (!(v > 0) || !std::isfinite(v))
        return std::nullopt;

    const double fUpper = upperQuantileOfF(n - 1, v);
    const double fLower = upperQuantileOfF(v, n - 1);
    const double scorerAndError = k * msc + (k * n - k - n) * mse;
    return ConfidenceInterval{n * (msr - fUpper * mse) / (fUpper * scorerAndError + n * msr),
                              n * (fLower * msr - mse) / (scorerAndError + n * fLower * msr)};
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

std::optional<ConfidenceInterval> pearsonCorrelationInterval(const QList<int> &byA,
                                                             const QList<int> &byB)
{
    const std::optional<double> r = pearsonCorrelation(byA, byB);
    const qsizetype n = byA.size();
    if (!r || n < 4)
        return std::nullopt;
    // Fisher's z of ±1 is infinite, and so are both bounds.
    if (std::abs(*r) == 1.0)
        return ConfidenceInterval{*r, *r};
    const double z = std::atanh(*r);
    const double halfWidth =
        boost::math::quantile(boost::math::complement(boost::math::normal(), tailProbability)) /
        std::sqrt(double(n - 3));
    return ConfidenceInterval{std::tanh(z - halfWidth), std::tanh(z + halfWidth)};
}

} // namespace AgreementStatistics
