#pragma once

// The bounds of a 95% confidence interval, lower ≤ upper.
struct ConfidenceInterval
{
    double lower = 0;
    double upper = 0;
};
