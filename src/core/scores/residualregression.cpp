/*
 * Fits a straight line with an intercept and returns what it leaves of y, once with equal weights
 * or in rounds that weigh far-off points less. Both fits share one weighted routine; the robust
 * one turns the residuals of one round into the weights of the next. Neither checks its input, so
 * canFit must hold for x beforehand.
 */
#include "core/scores/residualregression.h"

#include <algorithm>
#include <cmath>

namespace ResidualRegression {

namespace {

constexpr int minimumPoints = 3;

// y minus the weighted least-squares line; centred sums keep the figures exact
// to the last few bits when x lies far from zero.
QList<double> weightedResiduals(const QList<double> &x, const QList<double> &y,
                                const QList<double> &weights)
{
    const qsizetype n = x.size();
    double weightSum = 0;
    double xSum = 0;
    double ySum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        weightSum += weights.at(i);
        xSum += weights.at(i) * x.at(i);
        ySum += weights.at(i) * y.at(i);
    }
    const double xMean = xSum / weightSum;
    const double yMean = ySum / weightSum;
    double sxy = 0;
    double sxx = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const double dx = x.at(i) - xMean;
        sxy += weights.at(i) * dx * (y.at(i) - yMean);
        sxx += weights.at(i) * dx * dx;
    }
    // With every x equal, sxx would be 0 and the residuals NaN; canFit rules that out.
    const double slope = sxy / sxx;
    QList<double> residuals;
    residuals.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        residuals << (y.at(i) - yMean) - slope * (x.at(i) - xMean);
    return residuals;
}

// Needs at least one value. The list is a copy, so sorting it leaves the caller's in point order,
// which huberResiduals relies on when it pairs absolute with weights by index.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

double relativeChange(const QList<double> &before, const QList<double> &after)
{
    double change = 0;
    double size = 0;
    for (qsizetype i = 0; i < before.size(); ++i) {
        change += (before.at(i) - after.at(i)) * (before.at(i) - after.at(i));
        size += before.at(i) * before.at(i);
    }
    // The floor under size avoids dividing by zero when every earlier residual is 0.
    return std::sqrt(change / std::max(1e-20, size));
}

} // namespace

bool canFit(const QList<double> &x)
{
    // Tested first, so that x.first() below is not reached with an empty list.
    if (x.size() < minimumPoints)
        return false;
    return std::any_of(x.cbegin(), x.cend(), [&x](double value) { return value != x.first(); });
}

QList<double> leastSquaresResiduals(const QList<double> &x, const QList<double> &y)
{
    return weightedResiduals(x, y, QList<double>(x.size(), 1.0));
}

RobustFit huberResiduals(const QList<double> &x, const QList<double> &y)
{
    RobustFit fit{leastSquaresResiduals(x, y), false, 0};
    QList<double> weights(x.size());
    for (int round = 0; round < maximumRounds; ++round) {
        QList<double> absolute;
        absolute.reserve(fit.residuals.size());
        for (double residual : std::as_const(fit.residuals))
            absolute << std::abs(residual);
        const double scale = median(absolute) / madOfNormal;
        // More than half the points on the line: it fits them exactly.
        if (scale == 0) {
            fit.converged = true;
            break;
        }
        for (qsizetype i = 0; i < weights.size(); ++i) {
            const double u = absolute.at(i) / scale;
            // Example: a median absolute residual of 1.349 gives scale 2; a residual of 5.38 then
            // has u = 2.69 and weight 1.345 / 2.69 = 0.5, while one of 2 has u = 1 and keeps full
            // weight.
            weights[i] = u < huberConstant ? 1.0 : huberConstant / u;
        }
        const QList<double> previous = fit.residuals;
        fit.residuals = weightedResiduals(x, y, weights);
        // Counted before the test, so the round that settles is included; an exact first fit
        // leaves 0.
        ++fit.rounds;
        if (relativeChange(previous, fit.residuals) <= accuracy) {
            fit.converged = true;
            break;
        }
    }
    return fit;
}

} // namespace ResidualRegression
