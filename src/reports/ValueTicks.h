#pragma once

#include "reports/GraphScale.h"

namespace th {

// Labelled values of a value axis: first, first + step, ... up to the range's max.
struct ValueTicks
{
    double first = 0;
    double step = 1;
    // Digits after the decimal separator in the labels.
    int decimals = 0;
};

// Steps of 1, 2 or 5 times a power of ten, no finer than 0.1 (the readings'
// resolution), whose labels stand at least minSpacing pixels apart on an axis
// `height` pixels high.
ValueTicks valueTicks(const ValueRange &range, int height, int minSpacing);

} // namespace th
