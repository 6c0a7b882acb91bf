#pragma once
// Money arithmetic shared by every screen: whole cents, and a running total of money amounts
// that does not depend on the order the amounts come in.
// Amounts are binary fractions: a plain running sum loses a little at each step, so 0.70, 0.10,
// 0.20 and 0.50 came to 1.4999999999999998 in one order and 1.5 in another, one screen showing
// $1 and another $2 for the same items. The lost parts are kept and added back (Neumaier), so
// the total is the sum correctly rounded, the same whatever order a screen adds in.

#include <cmath>

namespace zrmoney {

// The amount in whole cents, as the editors show it: a converted price or a lowered value keeps
// no fractions of a cent that would show as one amount and add up as another. Amounts too large
// to scale have no cents to round.
inline double inWholeCents(double amount)
{
    const double scaled = amount * 100;
    return std::isfinite(scaled) ? std::nearbyint(scaled) / 100 : amount;
}

// The amount in whole units of the money's smallest shown part: cents with 2 digits, whole yen
// with 0. Amounts too large to scale have no parts to round.
inline double inWholeMinorUnits(double amount, int digits)
{
    if (digits == 2)
        return inWholeCents(amount);
    const double scale = std::pow(10.0, digits);
    const double scaled = amount * scale;
    return std::isfinite(scaled) ? std::nearbyint(scaled) / scale : amount;
}

// The largest amount a typed amount may have: up to it every amount of whole cents is held
// exactly (a double holds whole numbers exactly to 2^53, about 90 trillion dollars in cents).
// Beyond it a typed amount would be kept as other digits than those typed (999,999,999,999,999,999
// as 1,000,000,000,000,000,000), and a few of them add up to no number at all.
constexpr double kLargestTypedAmount = 90'000'000'000'000.0;

inline bool isTypeableAmount(double amount)
{
    return std::fabs(amount) <= kLargestTypedAmount;
}

} // namespace zrmoney

class ZRMoneySum
{
public:
    ZRMoneySum &operator+=(double amount)
    {
        const double sum = m_sum + amount;
        if (!std::isfinite(sum)) {
            // Beyond the largest number there is nothing left to keep: the total is that overflow.
            m_sum = sum;
            return *this;
        }
        m_lost += std::fabs(m_sum) >= std::fabs(amount) ? (m_sum - sum) + amount : (amount - sum) + m_sum;
        m_sum = sum;
        return *this;
    }

    double total() const { return std::isfinite(m_sum) ? m_sum + m_lost : m_sum; }

private:
    double m_sum = 0;
    double m_lost = 0;
};
