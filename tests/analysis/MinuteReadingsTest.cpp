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
    ASSERT_EQ(readings.size(), span.length());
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
    EXPECT_TRUE(readings.checked(first));
    EXPECT_FALSE(readings.checked(second));
    EXPECT_EQ(readings.mask(SensorSide::External, RangeKind::Temperature, second), 2);
    EXPECT_EQ(readings.minuteAt(second), kProduction + 3);
}

TEST(MinuteReadings, OutOfRangeFollowsTheLogbookAlarm)
{
    const std::vector<MinuteRecord> records{
        chartReading(kChartStart, 251, 500),                     // 25.1 °C over 15-25
        chartReading(kChartStart + 1, 250, 601),                 // on the bound; 60.1 % over 40-60
        chartReading(kChartStart + 2, 300, 700, kChartRanges, false), // range checking off
        chartReading(kChartStart + 3, 0, 500),                   // 0 is no value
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
