/*
 * Builds a pyramid of min/max extents over a minute series and answers range queries from it:
 * leaves cover 8-minute blocks, each level above pairs its neighbours, and a query reads its
 * ragged ends minute by minute and the whole blocks from the fewest stored ones.
 */
#include "analysis/MinMaxSummary.h"

#include <algorithm>

namespace th {

namespace {

constexpr std::int64_t kLeaf = std::int64_t(1) << MinMaxSummary::kLeafShift;

} // namespace

MinMaxSummary::MinMaxSummary(std::span<const std::int16_t> values, std::span<const std::uint8_t> present)
    : m_values(values)
    , m_present(present)
{
    const auto n = static_cast<std::int64_t>(std::min(values.size(), present.size()));
    // Rounded up so a partial last block still gets a leaf; with n = 20, three leaves cover
    // minutes 0–7, 8–15 and 16–19.
    std::vector<ValueExtent> level(static_cast<std::size_t>((n + kLeaf - 1) / kLeaf));
    for (std::int64_t i = 0; i < n; ++i) {
        if (present[static_cast<std::size_t>(i)])
            level[static_cast<std::size_t>(i / kLeaf)].add(values[static_cast<std::size_t>(i)]);
    }
    while (level.size() > 1) {
        std::vector<ValueExtent> up((level.size() + 1) / 2);
        for (std::size_t i = 0; i < level.size(); ++i)
            up[i / 2].add(level[i]);
        m_levels.push_back(std::move(level));
        level = std::move(up);
    }
    m_levels.push_back(std::move(level));
}

void MinMaxSummary::addSingles(ValueExtent &e, std::int64_t first, std::int64_t end) const
{
    for (std::int64_t i = first; i < end; ++i) {
        if (m_present[static_cast<std::size_t>(i)])
            e.add(m_values[static_cast<std::size_t>(i)]);
    }
}

ValueExtent MinMaxSummary::extent(std::int64_t first, std::int64_t end) const
{
    ValueExtent e;
    first = std::max<std::int64_t>(first, 0);
    end = std::min<std::int64_t>(end, static_cast<std::int64_t>(std::min(m_values.size(), m_present.size())));
    if (first >= end)
        return e;
    // The minutes before the first whole leaf block and after the last one.
    const std::int64_t blockFirst = (first + kLeaf - 1) / kLeaf;
    const std::int64_t blockEnd = end / kLeaf;
    if (blockFirst >= blockEnd) {
        addSingles(e, first, end);
        return e;
    }
    addSingles(e, first, blockFirst * kLeaf);
    addSingles(e, blockEnd * kLeaf, end);
    // Whole blocks, bottom up: an odd block at either end is taken at this
    // level, the rest pairs up into the blocks of the next one.
    std::int64_t a = blockFirst;
    std::int64_t b = blockEnd;
    for (const std::vector<ValueExtent> &level : m_levels) {
        if (a >= b)
            break;
        // Over the half-open [a, b), an odd a is a right child whose left sibling lies outside,
        // and an odd b means block b-1 is a left child whose right sibling lies outside; each is
        // taken alone.
        if (a & 1)
            e.add(level[static_cast<std::size_t>(a++)]);
        if (b & 1)
            e.add(level[static_cast<std::size_t>(--b)]);
        a >>= 1;
        b >>= 1;
    }
    return e;
}

std::size_t MinMaxSummary::bytesHeld() const
{
    std::size_t bytes = 0;
    for (const std::vector<ValueExtent> &level : m_levels)
        bytes += level.capacity() * sizeof(ValueExtent);
    return bytes;
}

} // namespace th
