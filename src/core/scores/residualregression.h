#pragma once

#include <QList>

// The residuals of a straight-line regression of y on x, for scores corrected
// for story length. Both fits have an intercept; x and y have the same length.
namespace ResidualRegression {

// The robust fit's settings, named where an export says how it was made.
constexpr double huberConstant = 1.345;
// The median absolute deviation of a standard normal distribution.
constexpr double madOfNormal = 0.6745;
constexpr int maximumRounds = 20;
constexpr double accuracy = 1e-4;

// Whether x has enough points (3) and spread for a line through them.
bool canFit(const QList<double> &x);

// Ordinary least squares: y minus the fitted line.
QList<double> leastSquaresResiduals(const QList<double> &x, const QList<double> &y);

struct RobustFit
{
    QList<double> residuals;
    // False when the reweighting had not settled after its last round.
    bool converged = true;
    // The reweighted fits made, as R counts them in length(rlm(...)$conv).
    int rounds = 0;
};

// Huber M-estimation by iteratively reweighted least squares with the
// defaults of R's MASS::rlm: tuning constant 1.345, scale the median absolute
// residual / 0.6745, start from least squares, at most 20 rounds, stop when
// the residuals change by less than 1e-4 relative to their size.
RobustFit huberResiduals(const QList<double> &x, const QList<double> &y);

} // namespace ResidualRegression
