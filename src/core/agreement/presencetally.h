#pragma once

#include <QtGlobal>

#include <optional>

// Whether two scorers agree that a story has a code (or any code of a set):
// a story has it when its count is at least 1. Counts the stories both
// scored in the four cells of the two-by-two table.
class PresenceTally
{
public:
    void addStory(int countA, int countB)
    {
        const bool byA = countA > 0;
        const bool byB = countB > 0;
        if (byA && byB)
            ++m_both;
        else if (byA)
            ++m_onlyA;
        else if (byB)
            ++m_onlyB;
        else
            ++m_neither;
    }

    int both() const { return m_both; }
    int onlyA() const { return m_onlyA; }
    int onlyB() const { return m_onlyB; }
    int neither() const { return m_neither; }

    // Cohen's kappa, (po - pe) / (1 - pe). Undefined without stories and
    // when chance alone explains the agreement completely (both scorers gave
    // every story the same answer). Computed from integer products scaled by
    // the squared number of stories, so that the undefined case is an exact zero.
    std::optional<double> kappa() const
    {
        const qint64 stories = qint64(m_both) + m_onlyA + m_onlyB + m_neither;
        const qint64 presentA = qint64(m_both) + m_onlyA;
        const qint64 presentB = qint64(m_both) + m_onlyB;
        const qint64 chance = presentA * presentB + (stories - presentA) * (stories - presentB);
        const qint64 observed = stories * (qint64(m_both) + m_neither);
        const qint64 denominator = stories * stories - chance;
        if (denominator == 0)
            return std::nullopt;
        return double(observed - chance) / double(denominator);
    }

private:
    int m_both = 0;
    int m_onlyA = 0;
    int m_onlyB = 0;
    int m_neither = 0;
};
