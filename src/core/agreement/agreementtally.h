#pragma once

#include <algorithm>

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

    // 2 × agreements / (uses by A + uses by B); scorers who both left a code
    // out agree on it completely.
    double categoryAgreement() const
    {
        const int uses = m_byA + m_byB;
        return uses == 0 ? 1.0 : 2.0 * m_agreements / uses;
    }

private:
    int m_byA = 0;
    int m_byB = 0;
    int m_agreements = 0;
};
