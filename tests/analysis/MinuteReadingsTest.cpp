#include "ChartTestReadings.h"

#include "analysis/MinuteReadings.h"
#include "database/DbFile.h"
#include "database/DbTestFile.h"

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

namespace {

class MinuteReadingsTest : public DbFileTestBase
{
};

} // namespace

TEST_F(MinuteReadingsTest, ReadsBothSensorsFromTheirSlots)
{
    const DbFile file = createFile();
    std::vector<MinuteRecord> records{chartReading(kProduction + 1, 215, 456, kChartRanges, true),
                                      chartReading(kProduction + 3, 198, 523, 0x1234, false)};
    file.writeSlots(records, records.back().minute);

    // From a day before the production day to past the end of the file.
    const MinuteSpan span{kProduction - 1440, kProduction + 1440 * 400};
    const MinuteReadings readings = MinuteReadings::read(path, span);
    ASSERT_EQ(readings.size(), span.minutes());
    const std::int64_t first = readings.indexOf(kProduction + 1);
    const std::int64_t second = readings.indexOf(kProduction + 3);
    for (std::int64_t i = 0; i < readings.size(); ++i)
        ASSERT_EQ(readings.present(i), i == first || i == second) << i;

    EXPECT_EQ(readings.value(SensorSide::Internal, RangeKind::Temperature, first), 215);
    EXPECT_EQ(readings.value(SensorSide::Internal, RangeKind::Humidity, first), 456);
    EXPECT_EQ(readings.value(SensorSide::External, RangeKind::Temperature, first), 115);
    EXPECT_EQ(readings.value(SensorSide::External, RangeKind::Humidity, first), 356);
    EXPECT_EQ(readings.mask(SensorSide::Internal, RangeKind::Temperature, first), 4);
    EXPECT_EQ(readings.mask(SensorSide::External, RangeKind::Humidity, first), 3);
    EXPECT_EQ(readings.record(first), records.front());
    EXPECT_EQ(readings.record(second), records.back());
    EXPECT_EQ(readings.mask(SensorSide::External, RangeKind::Temperature, second), 2);
    EXPECT_EQ(readings.minuteAt(second), kProduction + 3);
}

// A transfer writes a copy of its records beyond the slots in use, and a
// 32-bit slot offset wraps round 2^28 minutes after the production day: a
// record in a slot that is not its own minute's is no reading.
TEST_F(MinuteReadingsTest, ARecordCountsOnlyInItsOwnMinutesSlot)
{
    const DbFile file = createFile();
    const std::vector<MinuteRecord> records{chartReading(kProduction, 215, 456),
                                            chartReading(kProduction + 1, 216, 457)};
    file.writeSlots(records, records.back().minute);
    file.writeTransferCopy(kProduction + 10, records);
    const DeviceMinute copySlot = kProduction + (kProduction + 10);
    ASSERT_EQ(file.readRecord(copySlot), records.front());

    const MinuteReadings copy = MinuteReadings::read(path, minutesFrom(copySlot, 2));
    EXPECT_FALSE(copy.present(0));
    EXPECT_FALSE(copy.present(1));
    const DeviceMinute wrapped = kProduction + (1u << 28);
    const MinuteReadings beyond = MinuteReadings::read(path, minutesFrom(wrapped, 2));
    EXPECT_FALSE(beyond.present(0));
    EXPECT_FALSE(beyond.present(1));
    EXPECT_TRUE(MinuteReadings::read(path, minutesFrom(kProduction, 2)).present(1));
}

TEST(MinuteReadings, OutOfRangeFollowsTheLogbookAlarm)
{
    const std::vector<MinuteRecord> records{
        chartReading(kChartStart, 251, 500),                            // 25.1 °C over 15-25
        chartReading(kChartStart + 1, 250, 601),                        // on the bound; 60.1 % over 40-60
        chartReading(kChartStart + 2, 300, 700, kChartRanges, false),   // range checking off
        chartReading(kChartStart + 3, 0, 500),                          // 0 is no value
        chartReading(kChartStart + 4, 300, 500, rangeWord(0, 6, 1, 3)), // no temperature range set
    };
    const MinuteReadings r = MinuteReadings::fromRecords(minutesFrom(kChartStart, 6), records);
    const auto t = [&](std::int64_t i) { return r.outOfRange(SensorSide::Internal, RangeKind::Temperature, i); };
    const auto rh = [&](std::int64_t i) { return r.outOfRange(SensorSide::Internal, RangeKind::Humidity, i); };
    EXPECT_TRUE(t(0));
    EXPECT_FALSE(rh(0));
    EXPECT_FALSE(t(1));
    EXPECT_TRUE(rh(1));
    EXPECT_FALSE(t(2));
    EXPECT_FALSE(rh(2));
    EXPECT_FALSE(t(3));
    EXPECT_FALSE(t(4));
    EXPECT_FALSE(t(5)); // no reading
    // The external sensor reads 15.1 °C against 2-8 °C.
    EXPECT_TRUE(r.outOfRange(SensorSide::External, RangeKind::Temperature, 0));
}
