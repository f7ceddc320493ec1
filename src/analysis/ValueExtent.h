#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace th {

// The lowest and highest of some readings, in tenths; empty when there were none.
struct ValueExtent
{
    std::int16_t min = std::numeric_limits<std::int16_t>::max();
    std::int16_t max = std::numeric_limits<std::int16_t>::min();

    bool isEmpty() const { return min > max; }
    void add(std::int16_t v)
    {
        min = std::min(min, v);
        max = std::max(max, v);
    }
    void add(const ValueExtent &other)
    {
        min = std::min(min, other.min);
        max = std::max(max, other.max);
    }

    bool operator==(const ValueExtent &) const = default;
};

} // namespace th
