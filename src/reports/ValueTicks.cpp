/*
 * Picks the value axis step by walking 1, 2 and 5 times rising powers of ten from 0.1 until one
 * step covers the values that minSpacing pixels span, then starts the labels at the first multiple
 * of that step not below the minimum.
 */
#include "reports/ValueTicks.h"

#include <algorithm>
#include <cmath>

namespace th {

namespace {

constexpr double kFinestStep = 0.1;
constexpr double kMultipliers[] = {1, 2, 5};

} // namespace

ValueTicks valueTicks(const ValueRange &range, int height, int minSpacing)
{
    const double span = std::max(range.max - range.min, kFinestStep);
    const double wanted = span * std::max(minSpacing, 1) / std::max(height, 1);
    double step = kFinestStep;
    for (double power = kFinestStep; step < wanted; power *= 10) {
        for (double m : kMultipliers) {
            step = m * power;
            if (step >= wanted)
                break;
        }
    }
    // Rounded to tenths, so that 0.1 * 3 does not print as 0.30000000000000004.
    step = std::round(step / kFinestStep) * kFinestStep;
    // The 1e-9 keeps a minimum lying on a step from being skipped: 1.1 / 0.1 gives
    // 11.000000000000002, which would otherwise ceil to 12.
    const double first = std::ceil(range.min / step - 1e-9) * step;
    return {first, step, step < 1 ? 1 : 0};
}

} // namespace th
