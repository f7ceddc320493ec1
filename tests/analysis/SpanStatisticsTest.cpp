#include "ChartTestReadings.h"

#include "analysis/SpanStatistics.h"

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

namespace {

SpanStatistics internalOf(const std::vector<MinuteRecord> &records, MinuteSpan span)
{
    return countSpanStatistics(MinuteReadings::fromRecords(minutesFrom(kChartStart, 100), records),
                               SensorSide::Internal, span);
}

} // namespace

TEST(SpanStatistics, ExtremesWithTheirFirstMinuteAndTheMean)
{
    const std::vector<MinuteRecord> records{
        chartReading(kChartStart + 2, 180, 450), chartReading(kChartStart + 3, 240, 410),
        chartReading(kChartStart + 4, 180, 450), chartReading(kChartStart + 6, 240, 590),
        chartReading(kChartStart + 7, 0, 500), // a 0 counts in the mean and the minimum
    };
    const SpanStatistics s = internalOf(records, minutesFrom(kChartStart, 10));
    EXPECT_EQ(s.minutes, 10);
    EXPECT_EQ(s.readings, 5);
    EXPECT_DOUBLE_EQ(*s.temperature.min, 0.0);
    EXPECT_EQ(s.temperature.minAt, kChartStart + 7);
    EXPECT_DOUBLE_EQ(*s.temperature.max, 24.0);
    EXPECT_EQ(s.temperature.maxAt, kChartStart + 3);
    EXPECT_DOUBLE_EQ(*s.temperature.mean, 16.8);
    EXPECT_DOUBLE_EQ(*s.humidity.min, 41.0);
    EXPECT_EQ(s.humidity.minAt, kChartStart + 3);
    EXPECT_DOUBLE_EQ(*s.humidity.mean, 48.0);
    EXPECT_EQ(s.temperature.outOfRangeMinutes, 0);

    // Only the part of the span that was loaded counts; a span without readings has no figures.
    const SpanStatistics empty = internalOf(records, minutesFrom(kChartStart + 50, 100));
    EXPECT_EQ(empty.minutes, 100);
    EXPECT_EQ(empty.readings, 0);
    EXPECT_FALSE(empty.temperature.min);
    EXPECT_FALSE(empty.humidity.mean);
    EXPECT_TRUE(empty.excursions.empty());
}

TEST(SpanStatistics, ExcursionsAreRunsOfOutOfRangeMinutesEndedByAGap)
{
    std::vector<MinuteRecord> records = steadyReadings(kChartStart, 40);
    // Temperature 10-13: over, then under the range in one run; the peak is the farthest outside.
    records[10].T_Int = 262; // 1.2 over 25
    records[11].T_Int = 140; // 1.0 under 15
    records[12].T_Int = 100; // 5.0 under 15
    records[13].T_Int = 290; // 4.0 over 25
    // Humidity 20-22 over 60, then minute 23 has no reading, then 24 over again.
    for (int i = 20; i < 23; ++i)
        records[static_cast<std::size_t>(i)].Rh_int = 650;
    records[24].Rh_int = 610;
    // Range checking off: not out of range.
    records[30].T_Int = 400;
    records[30].rangeChecking = 0;
    records.erase(records.begin() + 23);

    const SpanStatistics s = internalOf(records, minutesFrom(kChartStart, 40));
    EXPECT_EQ(s.temperature.outOfRangeMinutes, 4);
    EXPECT_EQ(s.humidity.outOfRangeMinutes, 4);
    const std::vector<SpanExcursion> expected{
        {SensorSide::Internal, RangeKind::Temperature, kChartStart + 10, kChartStart + 13, 4, 10.0},
        {SensorSide::Internal, RangeKind::Humidity, kChartStart + 20, kChartStart + 22, 3, 65.0},
        {SensorSide::Internal, RangeKind::Humidity, kChartStart + 24, kChartStart + 24, 1, 61.0},
    };
    EXPECT_EQ(s.excursions, expected);

    // A span that cuts an excursion counts only its own part of it.
    const SpanStatistics part = internalOf(records, minutesFrom(kChartStart + 12, 10));
    ASSERT_EQ(part.excursions.size(), 2u);
    EXPECT_EQ(part.excursions[0].first, kChartStart + 12);
    EXPECT_EQ(part.excursions[0].minutes, 2);
    EXPECT_EQ(part.excursions[1].minutes, 2);
}
