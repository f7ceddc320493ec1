/*
 * Checks computeHalfDayMeans, which reads minute records from the readings file and fills a
 * HalfDayTable with one entry per half-day of the period. Day d's morning goes in entry 2d and its
 * afternoon in 2d + 1. Each entry holds the mean temperature and humidity, a result (0 none, 1
 * within range, 2 out of range in these cases), the range mask of the last reading, and whether
 * that mask changed. Parameterised cases cover one two-day period. The file tests cover the
 * external sensor, days before production, a file that ends early, readings after the period, an
 * unreachable start and a missing file.
 */
#include "ReportFixture.h"

#include "common/Errors.h"
#include "reports/HalfDayMeans.h"

#include <gtest/gtest.h>

#include <cctype>

namespace th {
namespace {

using test::internalReading;
using test::minuteOf;

const QDate kDay(2020, 6, 1);

// A reading at a minute of the period's first day (may run into the second).
struct Reading
{
    int minute;
    int t;
    int rh;
    int tMask;
    int rhMask;
    bool checked = true;
};

// Field values for one filled entry, compared one by one after the computation.
struct Expected
{
    int entry;
    double tMean;
    double rhMean;
    int tResult;
    int rhResult;
    int tRange;
    int rhRange;
    int tChanged;
    int rhChanged;
};

struct MeansCase
{
    const char *name;
    std::vector<Reading> readings;
    std::vector<Expected> filled;
    std::vector<int> empty;
};

// In the first case 200, 210 and 220 average to 21.0. A reading of 0 enters the mean (0 and 200
// give 10.0) but is not range-checked. A mask of 0 on the last reading leaves no result and flags
// a change. A reading at noon belongs to the afternoon, and its mask is compared with the
// morning's.
const MeansCase kCases[] = {
    {"steady within range",
     {{0, 200, 450, 4, 3}, {1, 210, 460, 4, 3}, {719, 220, 470, 4, 3}},
     {{0, 21.0, 46.0, 1, 1, 4, 3, 0, 0}},
     {1, 2}},
    {"one alarm marks the half-day",
     {{0, 200, 450, 4, 3}, {10, 260, 450, 4, 3}, {20, 200, 450, 4, 3}},
     {{0, 22.0, 45.0, 2, 1, 4, 3, 0, 0}},
     {1}},
    {"limits themselves are within range",
     {{0, 150, 300, 4, 3}, {1, 250, 500, 4, 3}},
     {{0, 20.0, 40.0, 1, 1, 4, 3, 0, 0}},
     {}},
    {"a tenth past the limits is out", {{0, 149, 501, 4, 3}}, {{0, 14.9, 50.1, 2, 2, 4, 3, 0, 0}}, {}},
    {"a reading of 0 is not checked but counts",
     {{0, 0, 0, 4, 3}, {1, 200, 400, 4, 3}},
     {{0, 10.0, 20.0, 1, 1, 4, 3, 0, 0}},
     {}},
    {"no range checking gives no result",
     {{0, 400, 900, 4, 3, false}, {1, 400, 900, 4, 3, false}},
     {{0, 40.0, 90.0, 0, 0, 4, 3, 0, 0}},
     {}},
    {"mask 0 on the last reading gives no result",
     {{0, 400, 450, 4, 3}, {5, 200, 450, 0, 3}},
     {{0, 30.0, 45.0, 0, 1, 0, 3, 1, 0}},
     {}},
    {"range change inside a half-day",
     {{0, 200, 450, 4, 3}, {300, 100, 450, 2, 7}},
     {{0, 15.0, 45.0, 1, 1, 2, 7, 1, 1}},
     {}},
    {"empty morning, recorded afternoon", {{725, 180, 350, 4, 3}}, {{1, 18.0, 35.0, 1, 1, 4, 3, 0, 0}}, {0, 2}},
    {"a change at noon counts in the afternoon",
     {{100, 200, 450, 4, 3}, {720, 120, 450, 2, 3}},
     {{0, 20.0, 45.0, 1, 1, 4, 3, 0, 0}, {1, 12.0, 45.0, 1, 1, 2, 3, 1, 0}},
     {}},
    {"humidity mask wider than one interval",
     {{0, 200, 550, 4, 6}, {1, 200, 610, 4, 6}},
     {{0, 20.0, 58.0, 1, 2, 4, 6, 0, 0}},
     {}},
    {"second day lands in entries 2 and 3",
     {{1440, 200, 450, 4, 3}, {2160, 300, 450, 4, 3}},
     {{2, 20.0, 45.0, 1, 1, 4, 3, 0, 0}, {3, 30.0, 45.0, 2, 1, 4, 3, 0, 0}},
     {0, 1}},
};

class HalfDayMeansTest : public test::ReportFixture, public ::testing::WithParamInterface<MeansCase>
{
};

TEST_P(HalfDayMeansTest, FillsEntries)
{
    const MeansCase &c = GetParam();
    std::vector<MinuteRecord> records;
    for (const Reading &r : c.readings)
        records.push_back(internalReading(minuteOf(kDay, r.minute), r.t, r.rh, r.tMask, r.rhMask, r.checked));
    writeReadings(records);

    HalfDayTable table;
    for (THalfDayEntry &e : table)
        e.hasData = 1; // left over from an earlier computation
    // The period runs from kDay to the next day inclusive, and true selects the internal sensor's
    // readings.
    ASSERT_TRUE(computeHalfDayMeans(dbFileName, kDay, kDay.addDays(1), true, table));
    for (const Expected &x : c.filled) {
        SCOPED_TRACE(x.entry);
        const THalfDayEntry &e = table.at(static_cast<std::size_t>(x.entry));
        EXPECT_EQ(e.hasData, 1);
        EXPECT_NEAR(e.tMean, x.tMean, 1e-9);
        EXPECT_NEAR(e.rhMean, x.rhMean, 1e-9);
        EXPECT_EQ(e.tResult, x.tResult);
        EXPECT_EQ(e.rhResult, x.rhResult);
        EXPECT_EQ(e.tRange, x.tRange);
        EXPECT_EQ(e.rhRange, x.rhRange);
        EXPECT_EQ(e.tRangeChanged, x.tChanged);
        EXPECT_EQ(e.rhRangeChanged, x.rhChanged);
    }
    for (int entry : c.empty)
        EXPECT_EQ(table.at(static_cast<std::size_t>(entry)).hasData, 0) << entry;
    // Entry 4 would be a third day, outside the two-day period.
    EXPECT_EQ(table.at(4).hasData, 0);
}

// Test names may hold only letters, digits and underscores, so every other character of the case
// name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Cases, HalfDayMeansTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MeansCase> &caseInfo) {
                             std::string name = caseInfo.param.name;
                             for (char &ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

using HalfDayMeansFileTest = test::ReportFixture;

TEST_F(HalfDayMeansFileTest, ExternalSensorTakesHighByteAndItsOwnReadings)
{
    MinuteRecord r = internalReading(minuteOf(kDay, 3), 200, 450, 4, 3);
    r.T_ext = 50;
    r.Rh_ext = 800;
    // The high byte holds the external masks: 1 in the low nibble for temperature and 3 in the
    // high nibble for humidity, matching tRange 1 and rhRange 3 below.
    r.rangeWord = static_cast<std::uint16_t>(r.rangeWord | (0x31 << 8)); // external: temperature 2-8, humidity 30-50
    writeReadings({r});

    HalfDayTable table;
    ASSERT_TRUE(computeHalfDayMeans(dbFileName, kDay, kDay, false, table));
    const THalfDayEntry &e = table.at(0);
    EXPECT_EQ(e.hasData, 1);
    // 50 and 800 in tenths give 5.0 °C, inside 2-8, and 80.0 %, above 50.
    EXPECT_DOUBLE_EQ(e.tMean, 5.0);
    EXPECT_DOUBLE_EQ(e.rhMean, 80.0);
    EXPECT_EQ(e.tRange, 1);
    EXPECT_EQ(e.rhRange, 3);
    EXPECT_EQ(e.tResult, kResultNormal);
    EXPECT_EQ(e.rhResult, kResultAlarm);
}

TEST_F(HalfDayMeansFileTest, PeriodBeforeProductionDayLeavesThoseDaysEmpty)
{
    writeReadings({internalReading(minuteOf(test::kProductionDay, 60), 200, 450, 4, 3)});
    HalfDayTable table;
    const QDate first = test::kProductionDay.addDays(-2);
    // Days before production have no readings, so entries 0 to 3 stay empty. The production day's
    // morning, entry 4, holds the reading at minute 60.
    ASSERT_TRUE(computeHalfDayMeans(dbFileName, first, test::kProductionDay, true, table));
    for (int entry = 0; entry < 4; ++entry)
        EXPECT_EQ(table.at(static_cast<std::size_t>(entry)).hasData, 0) << entry;
    EXPECT_EQ(table.at(4).hasData, 1);
    EXPECT_EQ(table.at(5).hasData, 0);
}

TEST_F(HalfDayMeansFileTest, LastPartlyRecordedHalfDayHasItsOwnRowAndFileEndStops)
{
    // The file ends right after the reading: no empty slots follow.
    writeReadings(
        {internalReading(minuteOf(kDay, 0), 200, 450, 4, 3), internalReading(minuteOf(kDay, 730), 240, 450, 4, 3)});
    HalfDayTable table;
    // Six days are asked for, but the file ends after minute 730, so entry 1 holds only that
    // reading (24.0) and the entries after it stay empty.
    ASSERT_TRUE(computeHalfDayMeans(dbFileName, kDay, kDay.addDays(5), true, table));
    EXPECT_EQ(table.at(0).hasData, 1);
    EXPECT_EQ(table.at(1).hasData, 1);
    EXPECT_DOUBLE_EQ(table.at(1).tMean, 24.0);
    EXPECT_EQ(table.at(2).hasData, 0);
}

TEST_F(HalfDayMeansFileTest, ReadingsAfterThePeriodAreNotCounted)
{
    writeReadings(
        {internalReading(minuteOf(kDay, 1439), 200, 450, 4, 3), internalReading(minuteOf(kDay, 1440), 900, 900, 4, 3)});
    HalfDayTable table;
    // A one-day period stops at minute 1439, so the 90.0 reading at minute 1440 neither shifts the
    // mean nor raises an alarm.
    ASSERT_TRUE(computeHalfDayMeans(dbFileName, kDay, kDay, true, table));
    EXPECT_DOUBLE_EQ(table.at(1).tMean, 20.0);
    EXPECT_EQ(table.at(1).tResult, kResultNormal);
    EXPECT_EQ(table.at(2).hasData, 0);
}

TEST_F(HalfDayMeansFileTest, StartBeyondTheReachOfSlotOffsetsCannotBePositioned)
{
    // 2^28 minutes after production the 32-bit slot offset wraps round.
    const QDate far = test::kProductionDay.addDays((qint64(1) << 28) / kMinutesPerDay + 1);
    HalfDayTable table;
    EXPECT_FALSE(computeHalfDayMeans(dbFileName, far, far, true, table));
    // The failed call does not stop a later call for a reachable period from succeeding.
    EXPECT_TRUE(computeHalfDayMeans(dbFileName, kDay, kDay, true, table));
}

TEST_F(HalfDayMeansFileTest, MissingFileIsAFileError)
{
    HalfDayTable table;
    EXPECT_THROW(computeHalfDayMeans(root.filePath(QStringLiteral("none.THD")), kDay, kDay, true, table), FileError);
}

} // namespace
} // namespace th
