/*
 * Checks the scale helpers of the printed graphs. isRangeLimit is tested against the range table
 * boundaries. findValueRange is tested for its min and max over present minutes and its padding,
 * and valueY for its mapping of a value to a page row. The resampling of a minute series and its
 * presence flags onto kGraphWidth columns is also covered. Resampling takes time-weighted means of
 * the minutes each column covers, and a column is present only when every minute it touches is.
 */
#include "reports/GraphScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace th {
namespace {

TEST(GraphScaleTest, RangeLimitsAreTheBoundariesOfBothTables)
{
    struct Case
    {
        double v;
        bool limit;
    };
    // 14.6 is expected to count as a limit, while 0.4, 11.5 and 74.4 are not.
    for (const Case c : {Case{0, false}, Case{2, true}, Case{8, true}, Case{15, true}, Case{25, true}, Case{30, true},
                         Case{40, true}, Case{50, true}, Case{60, true}, Case{75, true}, Case{14.6, true},
                         Case{20, false}, Case{11.5, false}, Case{-2, false}, Case{0.4, false}, Case{74.4, false}}) {
        EXPECT_EQ(isRangeLimit(c.v), c.limit) << c.v;
    }
}

TEST(GraphScaleTest, ValueRangeOfPresentMinutesOnly)
{
    struct Case
    {
        const char *name;
        std::vector<double> values;
        std::vector<bool> present;
        int n;
        double min;
        double max;
    };
    // Only the first n positions whose present flag is set count, and positions past the series
    // are ignored. With nothing present the range is -1 to 1. A spread under 2 is widened to 2
    // about its centre, so 20.1 and 20.5 give 20.3 ± 1, and a single 7 gives 6 to 8.
    const Case cases[] = {
        {"spread", {10, 30, -5, 99}, {true, true, true, false}, 4, -5, 30},
        {"nothing present", {10, 30}, {false, false}, 2, -1, 1},
        {"n counts", {10, 30, -5}, {true, true, true}, 2, 10, 30},
        {"small spread is centred in 2", {20.1, 20.5}, {true, true}, 2, 19.3, 21.3},
        {"one value", {7}, {true}, 1, 6, 8},
        {"positions past the series", {5}, {true}, 10, 4, 6},
    };
    for (const Case &c : cases) {
        // The start of 123 to 456 is replaced because the last argument is true.
        ValueRange range{123, 456};
        findValueRange(range, c.values, c.present, c.n, true);
        EXPECT_NEAR(range.min, c.min, 1e-9) << c.name;
        EXPECT_NEAR(range.max, c.max, 1e-9) << c.name;
    }
}

TEST(GraphScaleTest, LimitSeriesWidenTheRangeWithTheirZeros)
{
    const std::vector<bool> present{true, true, true};
    ValueRange range;
    findValueRange(range, {20, 21, 22}, present, 3, true);
    // With the last argument false the range only widens: the limit series' zeros pull the minimum
    // down to 0, and the 25s raise the maximum.
    findValueRange(range, {15, 15, 0}, present, 3, false);
    findValueRange(range, {25, 25, 0}, present, 3, false);
    EXPECT_DOUBLE_EQ(range.min, 0);
    EXPECT_DOUBLE_EQ(range.max, 25);
}

TEST(GraphScaleTest, ValueYPutsMaxOnTopAndMinOnTheTimeAxis)
{
    const ValueRange range{0, 10};
    // Of the 1420 units below top 1500, the axis uses 1340. The maximum sits at 1500, the minimum
    // at 2840, and 5 halfway at 2170.
    EXPECT_EQ(valueY(range, 10, 1500, 1420), 1500);
    EXPECT_EQ(valueY(range, 0, 1500, 1420), 1500 + 1340);
    EXPECT_EQ(valueY(range, 5, 1500, 1420), 1500 + 670);
    // Ties round to even: (10 - 9.75) * 1340 / 10 = 33.5 -> 34, (10 - 8.25) * 1340 / 10 = 234.5 -> 234.
    EXPECT_EQ(valueY(range, 9.75, 1500, 1420), 1534);
    EXPECT_EQ(valueY(range, 8.25, 1500, 1420), 1734);
}

TEST(GraphScaleTest, ResamplingOneMinutePerColumnIsTheSeriesItself)
{
    std::vector<double> series(kGraphWidth);
    std::iota(series.begin(), series.end(), 0.0);
    // With one minute per column, column i holds minute i's value.
    const std::vector<double> columns = resampleSeries(series, kGraphWidth);
    for (int i : {0, 1, 100, 5979})
        EXPECT_NEAR(columns[static_cast<std::size_t>(i)], i, 1e-6) << i;
}

TEST(GraphScaleTest, ResamplingLongPeriodsTakesTimeWeightedMeans)
{
    // Two minutes a column: the mean of each pair.
    std::vector<double> series(2 * kGraphWidth);
    std::iota(series.begin(), series.end(), 0.0);
    const std::vector<double> pairs = resampleSeries(series, 2 * kGraphWidth);
    EXPECT_NEAR(pairs[0], 0.5, 1e-6);
    // Column 10 covers minutes 20 and 21, whose mean is 20.5.
    EXPECT_NEAR(pairs[10], 20.5, 1e-6);

    // 14 days: a constant series keeps its value in every column.
    const int n = 14 * 1440;
    const std::vector<double> level(static_cast<std::size_t>(n), 21.5);
    for (const double v : resampleSeries(level, n))
        ASSERT_NEAR(v, 21.5, 1e-6);
}

TEST(GraphScaleTest, ResamplingADayBlendsNeighboursAndTheEnd)
{
    std::vector<double> series(1440, 10.0);
    series[100] = 20.0;
    const std::vector<double> columns = resampleSeries(series, 1440);
    // k is the number of columns per minute, about 4.15. Column ceil(100k) starts inside minute
    // 100, and floor(100k) begins in minute 99.
    const double k = kGraphWidth / 1440.0;
    // A column inside minute 100 takes its value; one straddling 99 and 100 a mix.
    EXPECT_DOUBLE_EQ(columns[static_cast<std::size_t>(std::ceil(100 * k))], 20.0);
    const int straddling = static_cast<int>(std::floor(100 * k));
    EXPECT_GT(columns[static_cast<std::size_t>(straddling)], 10.0);
    EXPECT_LT(columns[static_cast<std::size_t>(straddling)], 20.0);
    // The last column ends with the period.
    EXPECT_NEAR(columns.back(), 10.0, 1e-9);
}

TEST(GraphScaleTest, OneMissingMinuteOfADayMakesFiveColumnsAbsent)
{
    // Minute 600 spans columns 2491.7 to 2495.8: five columns touch it.
    std::vector<bool> present(1440, true);
    present[600] = false;
    // A column is absent if any minute it touches is missing.
    const std::vector<bool> columns = resamplePresence(present, 1440);
    int absent = 0;
    // The last column is checked on its own below, so the loop stops short of it.
    for (int i = 0; i + 1 < kGraphWidth; ++i)
        absent += columns[static_cast<std::size_t>(i)] ? 0 : 1;
    EXPECT_EQ(absent, 5);
    EXPECT_FALSE(columns.back()); // its span reaches past the period
}

TEST(GraphScaleTest, PresenceOfLongPeriodsNeedsEveryMinuteOfTheColumn)
{
    const int n = 3 * kGraphWidth;
    std::vector<bool> present(static_cast<std::size_t>(n), true);
    present[31] = false;
    // With three minutes a column, minute 31 falls in column 10 (minutes 30 to 32), so only that
    // column is absent.
    const std::vector<bool> columns = resamplePresence(present, n);
    EXPECT_TRUE(columns[9]);
    EXPECT_FALSE(columns[10]);
    EXPECT_TRUE(columns[11]);
    EXPECT_TRUE(columns.back());
    // No minutes at all: nothing present.
    const std::vector<bool> none = resamplePresence({}, 0);
    EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
}

} // namespace
} // namespace th
