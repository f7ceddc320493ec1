#include "analysis/Mkt.h"
#include "analysis/PeriodStatistics.h"

#include "AnalysisTestFile.h"

#include <gtest/gtest.h>

using namespace th;

namespace {

// Worked by hand for two readings, 20.0 °C and 30.0 °C:
//   T1 = 293.15 K: 10000 / 293.15 = 34.112229, exp(-34.112229) = 1.531959e-15
//   T2 = 303.15 K: 10000 / 303.15 = 32.986970, exp(-32.986970) = 4.719988e-15
//   mean of the two = 3.125973e-15, -ln(3.125973e-15) = 33.399031
//   MKT = 10000 / 33.399031 - 273.15 = 299.409887 - 273.15 = 26.2599 °C
// above the arithmetic mean of 25.0 °C, as the warmer hours weigh more.
constexpr double kWorkedExampleMkt = 26.2599;

} // namespace

TEST(MktTest, WorkedExampleOfTwoReadings)
{
    Mkt mkt;
    mkt.add(20.0);
    mkt.add(30.0);
    ASSERT_TRUE(mkt.value());
    EXPECT_NEAR(*mkt.value(), kWorkedExampleMkt, 1e-4);
}

TEST(MktTest, AConstantTemperatureIsItsOwnMkt)
{
    Mkt mkt;
    for (int i = 0; i < 1440; ++i)
        mkt.add(25.0);
    EXPECT_NEAR(*mkt.value(), 25.0, 1e-9);
}

TEST(MktTest, NoReadingsOrAReadingBelowAbsoluteZeroGiveNoValue)
{
    EXPECT_FALSE(Mkt().value());
    Mkt damaged;
    damaged.add(20.0);
    damaged.add(-3000.0); // a damaged file's signed field
    EXPECT_FALSE(damaged.value());
}

class MktOfAPeriodTest : public th::test::AnalysisFileTest
{
};

TEST_F(MktOfAPeriodTest, ThePeriodsMktCoversEveryTemperatureReading)
{
    const QDate day(2020, 3, 2);
    const DeviceMinute noon = th::test::minuteAt(day, 12);
    writeFile({th::test::readingOf(noon, 200, 450), th::test::readingOf(noon + 1, 300, 450)});
    const PeriodStatistics s = computeStatistics(path, SensorSide::Internal, MinuteSpan::ofDays(day, day));
    ASSERT_TRUE(s.mkt);
    EXPECT_NEAR(*s.mkt, kWorkedExampleMkt, 1e-4);
}
