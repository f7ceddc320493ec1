/*
 * Sums exp(-dH/R / T) over the readings and turns their mean back into a temperature.
 */
#include "analysis/Mkt.h"

#include <cmath>

namespace th {

void Mkt::add(double celsius)
{
    // A kelvin value of zero or less makes the sum meaningless, so value() then gives nothing.
    if (celsius + kZeroCelsius <= 0)
        m_belowAbsoluteZero = true;
    m_sum += std::exp(-kActivationOverGas / (celsius + kZeroCelsius));
    ++m_count;
}

std::optional<double> Mkt::value() const
{
    if (m_count == 0 || m_belowAbsoluteZero)
        return std::nullopt;
    return kActivationOverGas / -std::log(m_sum / static_cast<double>(m_count)) - kZeroCelsius;
}

} // namespace th
