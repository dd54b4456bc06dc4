#pragma once

#include <algorithm>
#include <optional>

// How often two scorers used a code (or any code of a set) in the stories
// both scored, and how many of those uses they share. Per story the shared
// uses are the smaller of the two counts.
class AgreementTally
{
public:
    void addStory(int countA, int countB)
    {
        m_byA += countA;
        m_byB += countB;
        m_agreements += std::min(countA, countB);
    }

    AgreementTally &operator+=(const AgreementTally &other)
    {
        m_byA += other.m_byA;
        m_byB += other.m_byB;
        m_agreements += other.m_agreements;
        return *this;
    }

    int byA() const { return m_byA; }
    int byB() const { return m_byB; }
    int agreements() const { return m_agreements; }

    // 2 × agreements / (uses by A + uses by B); undefined when neither scorer
    // used the code: nothing was compared.
    std::optional<double> categoryAgreement() const
    {
        const int uses = m_byA + m_byB;
        if (uses == 0)
            return std::nullopt;
        return 2.0 * m_agreements / uses;
    }

private:
    int m_byA = 0;
    int m_byB = 0;
    int m_agreements = 0;
};
