#pragma once

#include <QtGlobal>

#include <optional>

namespace th {

// Mean kinetic temperature of a set of temperature readings:
// MKT = (dH/R) / -ln(mean of exp(-(dH/R) / T)) - 273.15, T in kelvin, with
// dH/R = 10000 K (activation energy 83.144 kJ/mol).
class Mkt
{
public:
    static constexpr double kActivationOverGas = 10000.0; // K
    static constexpr double kZeroCelsius = 273.15;        // K

    void add(double celsius);
    // Nothing without readings, or when a reading lies at or below absolute zero.
    std::optional<double> value() const;

private:
    double m_sum = 0;
    qint64 m_count = 0;
    bool m_belowAbsoluteZero = false;
};

} // namespace th
