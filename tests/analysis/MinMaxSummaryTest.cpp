/*
 * Checks MinMaxSummary, which answers minimum and maximum queries over half-open index ranges of a
 * series whose entries may be absent. The answers are compared with a plain scan on random series,
 * on a year-long series with single-minute spikes, and on empty, reversed and out-of-bounds
 * ranges.
 */
#include "analysis/MinMaxSummary.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace th;

namespace {

// Reference answer: scans [first, end) one entry at a time and adds only entries flagged present,
// so a range with none present gives an empty extent.
ValueExtent bruteForce(const std::vector<std::int16_t> &values, const std::vector<std::uint8_t> &present,
                       std::int64_t first, std::int64_t end)
{
    ValueExtent e;
    for (std::int64_t i = first; i < end; ++i) {
        if (present[static_cast<std::size_t>(i)])
            e.add(values[static_cast<std::size_t>(i)]);
    }
    return e;
}

} // namespace

TEST(MinMaxSummary, AgreesWithBruteForceOnRandomSeriesAndRuns)
{
    // A fixed seed makes a failing range reproducible from the printed n, a and b.
    std::mt19937 random(20240601);
    // Lengths around the block sizes, and one of a few days.
    for (const int n : {1, 7, 8, 9, 63, 64, 65, 1000, 4321}) {
        std::vector<std::int16_t> values(static_cast<std::size_t>(n));
        std::vector<std::uint8_t> present(static_cast<std::size_t>(n));
        // Gaps come in runs, as when an instrument was off.
        bool on = true;
        for (int i = 0; i < n; ++i) {
            // About one entry in fifty toggles the on state, so absent entries come in long runs,
            // and one in twenty is also absent while on.
            if (random() % 50 == 0)
                on = !on;
            present[static_cast<std::size_t>(i)] = on && random() % 20 != 0;
            values[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(int(random() % 2001) - 1000);
        }
        const MinMaxSummary summary(values, present);
        for (int trial = 0; trial < 400; ++trial) {
            // Both ends are drawn from 0 to n inclusive, so empty ranges where a equals b and
            // ranges reaching the end are tested too.
            std::int64_t a = static_cast<std::int64_t>(random() % static_cast<unsigned>(n + 1));
            std::int64_t b = static_cast<std::int64_t>(random() % static_cast<unsigned>(n + 1));
            if (a > b)
                std::swap(a, b);
            ASSERT_EQ(summary.extent(a, b), bruteForce(values, present, a, b))
                << "n " << n << " [" << a << ", " << b << ")";
        }
        // The whole series is checked once more, since random pairs may never hit 0 and n
        // together.
        EXPECT_EQ(summary.extent(0, n), bruteForce(values, present, 0, n)) << n;
    }
}

TEST(MinMaxSummary, OneMinuteSpikeShowsInTheWholeYear)
{
    // 365 days of 1440 minutes.
    constexpr int kYear = 525'600;
    std::vector<std::int16_t> values(kYear, 200);
    std::vector<std::uint8_t> present(kYear, 1);
    values[300'017] = 950;
    values[12] = -40;
    const MinMaxSummary summary(values, present);
    EXPECT_EQ(summary.extent(0, kYear), (ValueExtent{-40, 950}));
    EXPECT_EQ(summary.extent(300'017, 300'018), (ValueExtent{950, 950}));
    // This range starts after the low at index 12 and stops before the high at 300017, so only the
    // base value 200 remains.
    EXPECT_EQ(summary.extent(13, 300'017), (ValueExtent{200, 200}));
}

TEST(MinMaxSummary, RunsWithoutPresentValuesAreEmpty)
{
    const std::vector<std::int16_t> values{5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    const std::vector<std::uint8_t> present{0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    const MinMaxSummary summary(values, present);
    EXPECT_TRUE(summary.extent(4, 10).isEmpty());
    EXPECT_TRUE(summary.extent(3, 3).isEmpty());
    // A reversed range gives an empty extent rather than being swapped.
    EXPECT_TRUE(summary.extent(7, 2).isEmpty());
    // A range far outside the bounds is clipped to the series, leaving only index 3's value 8.
    EXPECT_EQ(summary.extent(-5, 100), (ValueExtent{8, 8}));
}
