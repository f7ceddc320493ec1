#include "analysis/ColumnMap.h"

#include <gtest/gtest.h>

using namespace th;

namespace {

constexpr DeviceMinute kFirst = 1'000'000;

} // namespace

TEST(ColumnMap, EveryMinuteFallsInExactlyOneColumn)
{
    struct Case
    {
        std::int64_t minutes;
        int width;
    };
    // A year, a week and an hour on a wide chart, and spans just around the width.
    const Case cases[] = {{525'600, 1600}, {10'080, 1526}, {60, 1600}, {1599, 1600},
                          {1600, 1600},    {1601, 1600},   {7, 3}};
    for (const Case &c : cases) {
        const ColumnMap map({kFirst, kFirst + static_cast<DeviceMinute>(c.minutes)}, c.width);
        DeviceMinute expected = kFirst;
        for (int column = 0; column < c.width; ++column) {
            const MinuteSpan minutes = map.minutesOf(column);
            ASSERT_EQ(minutes.first, expected) << c.minutes << " on " << c.width << ", column " << column;
            for (DeviceMinute m = minutes.first; m < minutes.end; ++m)
                ASSERT_EQ(map.columnOf(m), column) << c.minutes << " on " << c.width << ", minute " << m - kFirst;
            expected = minutes.end;
        }
        EXPECT_EQ(expected, kFirst + static_cast<DeviceMinute>(c.minutes));
        EXPECT_EQ(map.isDense(), c.minutes > c.width);
    }
}

TEST(ColumnMap, MinuteUnderThePointer)
{
    // Dense: 10 minutes a column; the column's first minute stands for it.
    const ColumnMap year({kFirst, kFirst + 1000}, 100);
    EXPECT_EQ(year.minuteAt(0), kFirst);
    EXPECT_EQ(year.minuteAt(37.9), kFirst + 370);
    EXPECT_EQ(year.minuteAt(99), kFirst + 990);
    EXPECT_EQ(year.minuteAt(-0.5), std::nullopt);
    EXPECT_EQ(year.minuteAt(100), std::nullopt);

    // Sparse: 4 columns a minute; the minute whose time lies under x.
    const ColumnMap hour({kFirst, kFirst + 25}, 100);
    EXPECT_EQ(hour.minuteAt(0), kFirst);
    EXPECT_EQ(hour.minuteAt(3.99), kFirst);
    EXPECT_EQ(hour.minuteAt(4), kFirst + 1);
    EXPECT_EQ(hour.minuteAt(99.9), kFirst + 24);
    EXPECT_DOUBLE_EQ(hour.xOf(kFirst + 1), 4.0);
    EXPECT_DOUBLE_EQ(hour.xOf(kFirst + 25), 100.0);
}
