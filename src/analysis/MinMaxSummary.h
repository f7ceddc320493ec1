#pragma once

#include "analysis/ValueExtent.h"

#include <cstdint>
#include <span>
#include <vector>

namespace th {

// A multi-level min/max summary of one series of minute values: level j holds
// the extent of every aligned block of 8 * 2^j minutes, so the extent of any
// run of minutes comes from at most two blocks a level and a few single
// minutes, whatever its length. The summary reads the single minutes from the
// series it was built on, which must outlive it and stay unchanged.
class MinMaxSummary
{
public:
    MinMaxSummary() = default;
    // present[i] != 0 where minute i has a value.
    MinMaxSummary(std::span<const std::int16_t> values, std::span<const std::uint8_t> present);

    // The extent of the present values among minutes first to end (excluded).
    ValueExtent extent(std::int64_t first, std::int64_t end) const;

    std::size_t bytesHeld() const;

    static constexpr int kLeafShift = 3;

private:
    void addSingles(ValueExtent &e, std::int64_t first, std::int64_t end) const;

    std::span<const std::int16_t> m_values;
    std::span<const std::uint8_t> m_present;
    std::vector<std::vector<ValueExtent>> m_levels;
};

} // namespace th
