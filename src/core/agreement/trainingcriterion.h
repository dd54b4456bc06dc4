#pragma once

#include <optional>

// The level a trainee's agreement with an expert has to reach on practice
// stories, in category agreement and in the ICC of the subject totals.
class TrainingCriterion
{
public:
    explicit TrainingCriterion(double level)
        : m_level(level)
    {}

    // The level stored in the settings, or the default where it is no
    // number above 0 and at most 1; a stored number outside is reported as
    // "ignored setting agreement/criterion (N is not above 0 and at most 1)".
    static TrainingCriterion ofStored(double level);

    double level() const { return m_level; }

    // Whether the figures that are defined reach the level; undefined when
    // neither is (nothing to judge: the code was used by neither scorer).
    std::optional<bool> isMetBy(const std::optional<double> &categoryAgreement,
                                const std::optional<double> &intraclassCorrelation) const
    {
        if (!categoryAgreement && !intraclassCorrelation)
            return std::nullopt;
        const auto reaches = [this](const std::optional<double> &figure) {
            return !figure || *figure >= m_level;
        };
        return reaches(categoryAgreement) && reaches(intraclassCorrelation);
    }

private:
    double m_level;
};
