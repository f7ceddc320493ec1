/*
 * Tests three functions. rangeExcess gives how many tenths a reading lies beyond the limit it
 * crossed for a range mask, and isOutOfRange is true just when that excess is positive. The free
 * alarmExcess is checked on a MinuteRecord.
 */
#include "database/ReadingRange.h"

#include <gtest/gtest.h>

using namespace th;

TEST(ReadingRangeTest, ExcessBeyondTheCrossedLimitInTenths)
{
    struct Case
    {
        RangeKind kind;
        int tenths;
        int mask;
        int excess;
    };
    // Readings on a limit count as inside, and a reading of 0 or a mask of 0 gives no excess. For
    // example, 12.0 °C against 15-25 gives 150 − 120 = 30, -0.5 °C against 2-8 gives 20 − (−5) =
    // 25, and 76.0 % against 30-75 gives 10.
    const Case cases[] = {
        {RangeKind::Temperature, 200, 4, 0},  // 15-25 °C
        {RangeKind::Temperature, 250, 4, 0},  // on the upper limit
        {RangeKind::Temperature, 150, 4, 0},  // on the lower limit
        {RangeKind::Temperature, 251, 4, 1},
        {RangeKind::Temperature, 120, 4, 30},
        {RangeKind::Temperature, 0, 4, 0},    // 0 is no value
        {RangeKind::Temperature, 300, 0, 0},  // no range
        {RangeKind::Temperature, -5, 1, 25},  // below 2 °C
        {RangeKind::Humidity, 401, 1, 1},     // 30-40 %
        {RangeKind::Humidity, 400, 1, 0},
        {RangeKind::Humidity, 760, 15, 10},   // 30-75 %
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.tenths << " mask " << c.mask);
        EXPECT_EQ(rangeExcess(c.kind, c.tenths, c.mask), c.excess);
        EXPECT_EQ(isOutOfRange(c.kind, c.tenths, c.mask), c.excess > 0);
    }
}

TEST(ReadingRangeTest, TheAlarmNeedsRangeCheckingAndUsesTheSensorsOwnByteAndFields)
{
    MinuteRecord r;
    r.minute = 1;
    r.rangeWord = rangeWord(4, 2, 1, 1); // internal 15-25 °C, 40-50 %; external 2-8 °C, 30-40 %
    r.T_Int = 260;
    r.Rh_int = 450;
    r.T_ext = 50;
    r.Rh_ext = 420;
    r.rangeChecking = 1;
    // The record and expected results are the same as for the member alarmExcess in
    // MinuteRecordTest, so the two must agree.
    EXPECT_EQ(alarmExcess(r, SensorSide::Internal, RangeKind::Temperature), 10);
    EXPECT_EQ(alarmExcess(r, SensorSide::Internal, RangeKind::Humidity), 0);
    EXPECT_EQ(alarmExcess(r, SensorSide::External, RangeKind::Temperature), 0);
    EXPECT_EQ(alarmExcess(r, SensorSide::External, RangeKind::Humidity), 20);
    r.rangeChecking = 0;
    EXPECT_EQ(alarmExcess(r, SensorSide::Internal, RangeKind::Temperature), 0);
    EXPECT_EQ(alarmExcess(r, SensorSide::External, RangeKind::Humidity), 0);
}
