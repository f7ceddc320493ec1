#include "ChartTestReadings.h"

#include "analysis/ChartSeries.h"

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

TEST(ChartSeries, GapBreaksTheCurveAndIsMarkedMissing)
{
    // 100 minutes on 10 columns; minutes 35 to 64 have no reading.
    std::vector<MinuteRecord> records = steadyReadings(kChartStart, 100);
    records.erase(records.begin() + 35, records.begin() + 65);
    const ChartSeries series(MinuteReadings::fromRecords(minutesFrom(kChartStart, 100), records));
    const std::vector<ColumnExtent> columns =
        series.columns(SensorSide::Internal, RangeKind::Temperature, ColumnMap(series.period(), 10));

    struct Expected
    {
        bool empty;
        bool missing;
        bool joinsNext;
    };
    const Expected expected[] = {
        {false, false, true}, {false, false, true}, {false, false, true},
        {false, true, false},                                              // readings up to minute 34, then the gap
        {true, true, false},  {true, true, false},  {false, true, true},   // readings from minute 65 on
        {false, false, true}, {false, false, true}, {false, false, false}, // the last column joins nothing
    };
    for (int c = 0; c < 10; ++c) {
        const ColumnExtent &column = columns[static_cast<std::size_t>(c)];
        EXPECT_EQ(column.extent.isEmpty(), expected[c].empty) << c;
        EXPECT_EQ(column.missing, expected[c].missing) << c;
        EXPECT_EQ(column.joinsNext, expected[c].joinsNext) << c;
    }
    EXPECT_EQ(series.readingCount(series.period()), 70);
    EXPECT_EQ(series.readingCount(minutesFrom(kChartStart + 30, 10)), 5);
}

TEST(ChartSeries, ColumnsCarryTheExtremesAndTheReadingsThatJoinThem)
{
    std::vector<MinuteRecord> records = steadyReadings(kChartStart, 1000);
    records[437].T_Int = 950; // a one-minute spike
    records[438].T_Int = 10;  // and a drop right after it
    records[99].T_Int = 210;  // the last minute of column 0
    records[100].T_Int = 190; // the first of column 1
    const ChartSeries series(MinuteReadings::fromRecords(minutesFrom(kChartStart, 1000), records));
    const std::vector<ColumnExtent> columns =
        series.columns(SensorSide::Internal, RangeKind::Temperature, ColumnMap(series.period(), 10));

    EXPECT_EQ(columns[4].extent, (ValueExtent{10, 950}));
    EXPECT_EQ(columns[3].extent, (ValueExtent{200, 200}));
    EXPECT_EQ(columns[0].last, 210);
    EXPECT_EQ(columns[0].nextFirst, 190);
    EXPECT_EQ(series.extent(SensorSide::Internal, RangeKind::Temperature, series.period()), (ValueExtent{10, 950}));
    // The spike is the internal sensor's only.
    EXPECT_EQ(series.extent(SensorSide::External, RangeKind::Temperature, series.period()), (ValueExtent{100, 100}));
    EXPECT_EQ(series.extent(SensorSide::Internal, RangeKind::Humidity, minutesFrom(kChartStart + 437, 1)),
              (ValueExtent{500, 500}));
}

TEST(ChartSeries, LimitSegmentsChangeWhereTheRangeChangesAndStopAtGaps)
{
    std::vector<MinuteRecord> records = steadyReadings(kChartStart, 60);
    // Minutes 20-29: internal temperature mask 2 (8-15 °C); 30-39: mask 5, the same bounds as mask 1 (2-8 °C).
    for (int i = 20; i < 30; ++i)
        records[static_cast<std::size_t>(i)].rangeWord = rangeWord(2, 6, 1, 3);
    for (int i = 30; i < 40; ++i)
        records[static_cast<std::size_t>(i)].rangeWord = rangeWord(5, 6, 1, 3);
    // Minutes 40-44: no range set; 50-51: no reading.
    for (int i = 40; i < 45; ++i)
        records[static_cast<std::size_t>(i)].rangeWord = rangeWord(0, 6, 1, 3);
    records.erase(records.begin() + 50, records.begin() + 52);
    const ChartSeries series(MinuteReadings::fromRecords(minutesFrom(kChartStart, 60), records));

    const std::vector<LimitSegment> expected{
        {minutesFrom(kChartStart, 20), {15, 25}},     {minutesFrom(kChartStart + 20, 10), {8, 15}},
        {minutesFrom(kChartStart + 30, 10), {2, 8}},  {minutesFrom(kChartStart + 45, 5), {15, 25}},
        {minutesFrom(kChartStart + 52, 8), {15, 25}},
    };
    EXPECT_EQ(series.limits(SensorSide::Internal, RangeKind::Temperature), expected);
    // The external sensor's range did not change: only the gap breaks it.
    EXPECT_EQ(series.limits(SensorSide::External, RangeKind::Temperature),
              (std::vector<LimitSegment>{{minutesFrom(kChartStart, 50), {2, 8}},
                                         {minutesFrom(kChartStart + 52, 8), {2, 8}}}));
}
