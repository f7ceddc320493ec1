/*
 * Tests cursorMinute, which turns a pointer x into a minute through a ColumnMap. In dense columns
 * it gives the column's first reading, or the column's first minute when the column has no
 * reading. In sparse columns it gives the minute under the pointer. An x outside the columns gives
 * none.
 */
#include "ChartTestReadings.h"

#include "analysis/CursorHit.h"

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

TEST(CursorHit, DenseColumnShowsItsFirstReading)
{
    // 100 minutes on 10 columns; column 2 (minutes 20-29) has readings from minute 24 on only.
    std::vector<MinuteRecord> records = steadyReadings(kChartStart, 100);
    // Minutes 20-23 are erased, so column 2's first reading is at minute 24.
    records.erase(records.begin() + 20, records.begin() + 24);
    // The first erase shifted later indices by 4, so indices 46-55 are minutes 50-59.
    records.erase(records.begin() + 46, records.begin() + 56); // minutes 50-59
    const MinuteReadings readings = MinuteReadings::fromRecords(minutesFrom(kChartStart, 100), records);
    const ColumnMap map(readings.span(), 10);

    EXPECT_EQ(cursorMinute(map, readings, 0.0), kChartStart);
    EXPECT_EQ(cursorMinute(map, readings, 2.5), kChartStart + 24);
    // Column 5 (minutes 50-59) has none: its first minute.
    EXPECT_EQ(cursorMinute(map, readings, 5.0), kChartStart + 50);
    EXPECT_EQ(cursorMinute(map, readings, -1.0), std::nullopt);
    EXPECT_EQ(cursorMinute(map, readings, 10.0), std::nullopt);
}

TEST(CursorHit, SparseColumnsShowTheMinuteUnderThePointer)
{
    const MinuteReadings readings =
        MinuteReadings::fromRecords(minutesFrom(kChartStart, 20), steadyReadings(kChartStart, 20));
    // Twenty minutes on 200 columns make ten columns a minute, so x 9.9 falls in minute 0 and x
    // 10.0 in minute 1.
    const ColumnMap map(readings.span(), 200);
    EXPECT_EQ(cursorMinute(map, readings, 9.9), kChartStart);
    EXPECT_EQ(cursorMinute(map, readings, 10.0), kChartStart + 1);
    EXPECT_EQ(cursorMinute(map, readings, 199.0), kChartStart + 19);
}
