/*
 * Tests computeStatistics, which summarises one sensor over a MinuteSpan either straight from the
 * file at path or from MinuteReadings already loaded. It yields the span's minutes and readings,
 * coverage, extremes with the first minute they occur, means, MKT, out-of-range counts, excursions
 * and gaps. The fixture writes records to the file and turns a date range into whole days, while
 * the loaded-readings tests build MinuteReadings from records. Across the cases, a reading counts
 * only in its own minute's slot, and the last test checks that both sources give equal figures.
 */
#include "analysis/PeriodStatistics.h"

#include "AnalysisTestFile.h"
#include "ChartTestReadings.h"

#include "analysis/MinuteReadings.h"
#include "database/DbFileLayout.h"

#include <gtest/gtest.h>

using namespace th;
using th::test::calmReadings;
using th::test::minuteAt;
using th::test::readingOf;

namespace {

const QDate kDay(2020, 3, 2);

class PeriodStatisticsTest : public th::test::AnalysisFileTest
{
protected:
    // Both dates are whole days included, so one day gives 1440 minutes and two give 2880.
    PeriodStatistics statistics(const QDate &from, const QDate &to, SensorSide sensor = SensorSide::Internal)
    {
        return computeStatistics(path, sensor, MinuteSpan::ofDays(from, to));
    }
};

// Builds an expected excursion whose first and last minutes are both inside the run, so first+1 to
// first+5 is five minutes.
Excursion temperatureRun(DeviceMinute first, DeviceMinute last, double peak, DeviceMinute peakAt)
{
    return {RangeKind::Temperature, first, last, peak, peakAt};
}

Excursion humidityRun(DeviceMinute first, DeviceMinute last, double peak, DeviceMinute peakAt)
{
    return {RangeKind::Humidity, first, last, peak, peakAt};
}

} // namespace

TEST_F(PeriodStatisticsTest, ExtremesKeepTheirFirstMinuteAndTheMeanIsExact)
{
    const DeviceMinute ten = minuteAt(kDay, 10);
    // Temperatures 20.0, 18.0, 25.0 and 18.0 give the mean 81 / 4 = 20.25; humidities 45.0, 45.5,
    // 44.0 and 45.5 give 180 / 4 = 45.0.
    writeFile({readingOf(ten, 200, 450), readingOf(ten + 1, 180, 455), readingOf(ten + 2, 250, 440),
               readingOf(ten + 3, 180, 455)});

    const PeriodStatistics s = statistics(kDay, kDay);
    EXPECT_EQ(s.minutes, 1440);
    EXPECT_EQ(s.readings, 4);
    // Coverage is readings over the span's minutes.
    EXPECT_DOUBLE_EQ(s.coverage(), 4.0 / 1440);
    // 18.0 occurs at ten+1 and ten+3, and the earlier minute is kept; humidity 45.5 is kept at
    // ten+1 in the same way.
    EXPECT_EQ(s.temperature.min, (Extreme{18.0, ten + 1}));
    EXPECT_EQ(s.temperature.max, (Extreme{25.0, ten + 2})); // equal to the upper limit: within range
    EXPECT_DOUBLE_EQ(*s.temperature.mean, 20.25);
    EXPECT_EQ(s.humidity.min, (Extreme{44.0, ten + 2}));
    EXPECT_EQ(s.humidity.max, (Extreme{45.5, ten + 1}));
    EXPECT_DOUBLE_EQ(*s.humidity.mean, 45.0);
    EXPECT_EQ(s.temperatureOutOfRange, 0);
    EXPECT_EQ(s.humidityOutOfRange, 0);
    EXPECT_TRUE(s.excursions.empty());
    EXPECT_TRUE(s.gaps.empty()); // the minutes before 10:00 and after 10:03 lie outside the record
}

TEST_F(PeriodStatisticsTest, AnExcursionRunsOnAcrossMidnight)
{
    const DeviceMinute first = minuteAt(kDay, 23, 57);
    std::vector<MinuteRecord> records = calmReadings(first, 7); // 23:57 to 00:03
    const int warm[] = {260, 270, 280, 265, 255};               // 23:58 to 00:02
    // Indices 1 to 5 are 23:58 to 00:02, so the peak 28.0 at index 3 falls at midnight.
    for (int i = 0; i < 5; ++i)
        records[static_cast<std::size_t>(i + 1)].T_Int = static_cast<std::int16_t>(warm[i]);
    writeFile(records);

    // Spanning both days keeps the run whole; a span ending at midnight would cut it there.
    const PeriodStatistics s = statistics(kDay, kDay.addDays(1));
    EXPECT_EQ(s.minutes, 2 * 1440);
    EXPECT_EQ(s.temperatureOutOfRange, 5);
    ASSERT_EQ(s.excursions.size(), 1u);
    EXPECT_EQ(s.excursions[0], temperatureRun(first + 1, first + 5, 28.0, minuteAt(kDay.addDays(1))));
    EXPECT_EQ(s.excursions[0].minutes(), 5);
}

TEST_F(PeriodStatisticsTest, AMinuteWithoutAReadingEndsAnExcursionAndIsAGap)
{
    const DeviceMinute ten = minuteAt(kDay, 10);
    std::vector<MinuteRecord> records = calmReadings(ten, 5); // 10:00 to 10:04
    // 52.0, 53.0 and 51.0 lie above the test ranges' humidity limit of 50.0.
    records[2].Rh_int = 520;
    records[3].Rh_int = 530;
    records[4].Rh_int = 510;
    for (const MinuteRecord &r : calmReadings(ten + 10, 3)) { // 10:10 to 10:12, after a gap
        records.push_back(r);
        records.back().Rh_int = 515;
    }
    writeFile(records);

    const PeriodStatistics s = statistics(kDay, kDay);
    // Three minutes in each run make six. The missing minutes 10:05 to 10:09 end the first run, so
    // 10:10 starts a new excursion whose equal readings keep the first as peak.
    EXPECT_EQ(s.humidityOutOfRange, 6);
    EXPECT_EQ(s.excursions, (std::vector<Excursion>{humidityRun(ten + 2, ten + 4, 53.0, ten + 3),
                                                    humidityRun(ten + 10, ten + 12, 51.5, ten + 10)}));
    // A gap names its first and last missing minute, both included, hence five minutes.
    EXPECT_EQ(s.gaps, (std::vector<Gap>{{ten + 5, ten + 9}}));
    EXPECT_EQ(s.gaps[0].minutes(), 5);
}

// Each reading is measured against the limit of its own range: the peak is
// the reading farthest beyond the limit it crossed, the first on a tie.
TEST_F(PeriodStatisticsTest, ARunThatCrossesBothLimitsPeaksWhereItLiesFarthestOutside)
{
    const DeviceMinute ten = minuteAt(kDay, 10);
    const std::uint16_t warmRange = rangeWord(8, 2, 1, 1); // 25-30 °C
    std::vector<MinuteRecord> records = calmReadings(ten, 15);
    records[1].T_Int = 270;           // 2.0 above 25 (15-25 °C)
    records[2].rangeWord = warmRange; // the range is moved up during the run
    records[2].T_Int = 230;           // 2.0 below 25 (25-30 °C)
    records[3].rangeWord = warmRange;
    records[3].T_Int = 215; // 3.5 below 25: the peak
    records[4].rangeWord = warmRange;
    records[4].T_Int = 270;  // within 25-30 °C
    records[10].T_Int = 140; // 1.0 below 15
    records[11].T_Int = 260; // 1.0 above 25: as far out, so the first stays the peak
    writeFile(records);

    const PeriodStatistics s = statistics(kDay, kDay);
    // Three minutes in the first run and two in the second; 27.0 at ten+4 lies inside the moved
    // range and ends the first run.
    EXPECT_EQ(s.temperatureOutOfRange, 5);
    EXPECT_EQ(s.excursions, (std::vector<Excursion>{temperatureRun(ten + 1, ten + 3, 21.5, ten + 3),
                                                    temperatureRun(ten + 10, ten + 11, 14.0, ten + 10)}));
}

TEST_F(PeriodStatisticsTest, APeriodWithoutReadingsHasNoValues)
{
    writeFile(calmReadings(minuteAt(kDay, 10), 60));

    // The file holds readings of kDay only, so the two following days have minutes but no
    // readings.
    const PeriodStatistics s = statistics(kDay.addDays(1), kDay.addDays(2));
    EXPECT_EQ(s.minutes, 2 * 1440);
    EXPECT_EQ(s.readings, 0);
    // With no readings, coverage is 0 and every optional figure stays unset.
    EXPECT_EQ(s.coverage(), 0.0);
    EXPECT_FALSE(s.temperature.min || s.temperature.max || s.temperature.mean);
    EXPECT_FALSE(s.humidity.min || s.humidity.max || s.humidity.mean);
    EXPECT_FALSE(s.mkt);
    EXPECT_TRUE(s.excursions.empty());
    EXPECT_TRUE(s.gaps.empty());
}

TEST_F(PeriodStatisticsTest, AReadingOfZeroIsNeverOutOfRangeButCountsInTheExtremesAndTheMean)
{
    const DeviceMinute ten = minuteAt(kDay, 10);
    // The zero stands between two readings above 25.0, so they form two one-minute runs instead of
    // one.
    writeFile({readingOf(ten, 300, 450), readingOf(ten + 1, 0, 0), readingOf(ten + 2, 310, 450)});

    const PeriodStatistics s = statistics(kDay, kDay);
    EXPECT_EQ(s.readings, 3);
    // Humidity 0 would lie below 40.0 yet does not count as out of range; the 45.0 readings are
    // within.
    EXPECT_EQ(s.temperatureOutOfRange, 2);
    EXPECT_EQ(s.humidityOutOfRange, 0);
    EXPECT_EQ(s.excursions, (std::vector<Excursion>{temperatureRun(ten, ten, 30.0, ten),
                                                    temperatureRun(ten + 2, ten + 2, 31.0, ten + 2)}));
    EXPECT_EQ(s.temperature.min, (Extreme{0.0, ten + 1}));
    // (30.0 + 0.0 + 31.0) / 3.
    EXPECT_DOUBLE_EQ(*s.temperature.mean, 61.0 / 3);
    EXPECT_EQ(s.humidity.min, (Extreme{0.0, ten + 1}));
}

TEST_F(PeriodStatisticsTest, ALeapDayIsAWholeDayOfThePeriod)
{
    const DeviceMinute lastOfLeapDay = minuteAt(QDate(2020, 2, 29), 23, 59);
    // Readings at 23:58 and 23:59 of 29 February and at 00:00 of 1 March; the last two, 10.0 and
    // 9.0, lie below 15.0 and form one run.
    std::vector<MinuteRecord> records = calmReadings(lastOfLeapDay - 1, 3);
    records[1].T_Int = 100;
    records[2].T_Int = 90; // 01.03.2020 00:00
    writeFile(records);

    const PeriodStatistics s = statistics(QDate(2020, 2, 28), QDate(2020, 3, 1));
    // 28 February to 1 March is three days in 2020, the 29th included.
    EXPECT_EQ(s.minutes, 3 * 1440);
    EXPECT_EQ(s.readings, 3);
    EXPECT_EQ(s.excursions, (std::vector<Excursion>{
                                temperatureRun(lastOfLeapDay, lastOfLeapDay + 1, 9.0, minuteAt(QDate(2020, 3, 1)))}));
}

TEST_F(PeriodStatisticsTest, OnlyCheckedReadingsOutsideTheirOwnRangeCount)
{
    struct Case
    {
        const char *name;
        std::uint8_t rangeChecking;
        std::uint16_t ranges;
        int t;
        int rh;
        qint64 tOut;
        qint64 rhOut;
    };
    // Each case writes one noon reading against its own range flag and range word. The limits are
    // inclusive, and a flag of 3 still checks since bit 0 decides. A range word without a range
    // for one quantity stops the count for that quantity only.
    const Case cases[] = {
        {"within", 1, th::test::kRanges, 200, 450, 0, 0},
        {"on both limits", 1, th::test::kRanges, 150, 500, 0, 0},
        {"a tenth outside", 1, th::test::kRanges, 251, 399, 1, 1},
        {"range checking off", 0, th::test::kRanges, 300, 600, 0, 0},
        {"bit 0 of the flag decides", 3, th::test::kRanges, 300, 450, 1, 0},
        {"no temperature range", 1, rangeWord(0, 2, 1, 1), 300, 600, 0, 1},
        {"no humidity range", 1, rangeWord(4, 0, 1, 1), 300, 600, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file, so each case reads only its own single record.
        QFile::remove(path);
        MinuteRecord r = readingOf(minuteAt(kDay, 12), c.t, c.rh);
        r.rangeChecking = c.rangeChecking;
        r.rangeWord = c.ranges;
        writeFile({r});
        const PeriodStatistics s = statistics(kDay, kDay);
        EXPECT_EQ(s.temperatureOutOfRange, c.tOut);
        EXPECT_EQ(s.humidityOutOfRange, c.rhOut);
        // A single out-of-range reading is a one-minute excursion of its own, so the excursions
        // equal the two counts added.
        EXPECT_EQ(s.excursions.size(), static_cast<std::size_t>(c.tOut + c.rhOut));
    }
}

TEST_F(PeriodStatisticsTest, TheExternalSensorHasItsOwnReadingsAndRanges)
{
    const DeviceMinute noon = minuteAt(kDay, 12);
    // The last two arguments are the external readings, 9.0/35.0 then 4.0/42.0; only 9.0 and 42.0
    // are expected outside the external ranges.
    writeFile({readingOf(noon, 200, 450, 90, 350), readingOf(noon + 1, 200, 450, 40, 420)});

    const PeriodStatistics s = statistics(kDay, kDay, SensorSide::External);
    EXPECT_EQ(s.sensor, SensorSide::External);
    EXPECT_EQ(s.temperature.max, (Extreme{9.0, noon}));
    EXPECT_EQ(s.humidity.max, (Extreme{42.0, noon + 1}));
    EXPECT_EQ(s.excursions, (std::vector<Excursion>{temperatureRun(noon, noon, 9.0, noon),
                                                    humidityRun(noon + 1, noon + 1, 42.0, noon + 1)}));
    // The internal readings 20.0 and 45.0 are within range, so the same file gives no internal
    // excursion.
    EXPECT_EQ(statistics(kDay, kDay).excursions.size(), 0u);
}

TEST_F(PeriodStatisticsTest, ASpanOfMinutesCutsRunsAtItsEnds)
{
    const DeviceMinute ten = minuteAt(kDay, 10);
    std::vector<MinuteRecord> records = calmReadings(ten, 60);
    for (int i = 25; i < 35; ++i) // 10:25 to 10:34
        records[static_cast<std::size_t>(i)].T_Int = static_cast<std::int16_t>(300 + i);
    writeFile(records);

    // The span's end is exclusive, so ten+30 to ten+46 is 16 minutes. The run 10:25 to 10:34 is
    // cut to its last five minutes, with peak 33.4 at ten+34.
    const PeriodStatistics s = computeStatistics(path, SensorSide::Internal, MinuteSpan{ten + 30, ten + 46});
    EXPECT_EQ(s.minutes, 16);
    EXPECT_EQ(s.readings, 16);
    EXPECT_EQ(s.excursions, (std::vector<Excursion>{temperatureRun(ten + 30, ten + 34, 33.4, ten + 34)}));
}

TEST_F(PeriodStatisticsTest, MinutesBeforeTheProductionDayHaveNoReading)
{
    // Three readings from 00:05 of the production day; the two days before it count as minutes but
    // give no readings.
    writeFile(calmReadings(minuteAt(kProductionDay, 0, 5), 3));

    const PeriodStatistics s = statistics(kProductionDay.addDays(-2), kProductionDay);
    EXPECT_EQ(s.minutes, 3 * 1440);
    EXPECT_EQ(s.readings, 3);
    EXPECT_EQ(s.temperature.min, (Extreme{20.0, minuteAt(kProductionDay, 0, 5)}));
}

// A transfer writes a copy of its records beyond the slots in use; records
// that stand in a slot other than their own minute's are no readings of it.
TEST_F(PeriodStatisticsTest, ACopyOfRecordsBeyondTheSlotsIsNoReading)
{
    const DeviceMinute production = minuteAt(kProductionDay);
    const std::vector<MinuteRecord> records = calmReadings(minuteAt(kDay, 10), 60);
    const DeviceMinute maxMinute = records.back().minute;
    const DbFile file(path);
    file.create(th::test::sampleHeader(production));
    file.writeTransfer(records, maxMinute, maxMinute, 0.0);
    // The copy starts at byte 512 + 16 * maxMinute: the slot of minute production + maxMinute.
    const DeviceMinute copySlot = production + maxMinute;
    // The first copied record really lies in that slot, so the zero count below comes from
    // rejecting it, not from an empty slot.
    ASSERT_EQ(file.readRecord(copySlot)->minute, records.front().minute);

    const PeriodStatistics s = computeStatistics(path, SensorSide::Internal, MinuteSpan{copySlot, copySlot + 60});
    EXPECT_EQ(s.readings, 0);
    // The same file still counts all 60 originals in their own slots.
    EXPECT_EQ(statistics(kDay, kDay).readings, 60);
}

// Slot offsets are 32-bit: 2^28 minutes after the production day an offset
// wraps round onto the first slots, whose records are not of those minutes.
TEST_F(PeriodStatisticsTest, MinutesBeyondTheLastPossibleSlotHaveNoReading)
{
    const DeviceMinute production = minuteAt(kProductionDay);
    writeFile(calmReadings(production, 60));
    // 2^28 = 268,435,456 minutes after production.
    const DeviceMinute wrapped = production + (1u << 28);

    const PeriodStatistics s = computeStatistics(path, SensorSide::Internal, MinuteSpan{wrapped, wrapped + 60});
    // The span keeps its 60 minutes although none of them holds a reading.
    EXPECT_EQ(s.minutes, 60);
    EXPECT_EQ(s.readings, 0);
}

TEST_F(PeriodStatisticsTest, APeriodToTheLastDayOfTheCalendarCountsEveryMinute)
{
    writeFile(calmReadings(minuteAt(kDay, 10), 60));
    const PeriodStatistics s = statistics(kDay, QDate(9999, 12, 31));
    // The minutes come from the day count times 1440, checked here at the end of the calendar. The
    // single hour of readings leaves no gap, since gaps lie only between readings.
    EXPECT_EQ(s.minutes, (kDay.daysTo(QDate(9999, 12, 31)) + 1) * 1440);
    EXPECT_EQ(s.readings, 60);
    EXPECT_TRUE(s.gaps.empty());
}

TEST_F(PeriodStatisticsTest, AMissingFileIsAFileError)
{
    // No file was written at path, so computing throws rather than returning empty figures.
    EXPECT_THROW(statistics(kDay, kDay), FileError);
}

// The chart counts its side panel's figures from the readings it has loaded.
namespace {

// Readings are loaded for the 100 minutes from kChartStart only, so any part of the span outside
// them has no readings.
PeriodStatistics loadedStatistics(const std::vector<MinuteRecord> &records, MinuteSpan span)
{
    using namespace th::test;
    return computeStatistics(MinuteReadings::fromRecords(minutesFrom(kChartStart, 100), records), SensorSide::Internal,
                             span);
}

} // namespace

TEST(LoadedReadingsStatistics, ExtremesWithTheirFirstMinuteAndTheMean)
{
    using namespace th::test;
    // Temperatures 18, 24, 18, 24 and 0 give 84 / 5 = 16.8; humidities 45, 41, 45, 59 and 50 give
    // 240 / 5 = 48.0.
    const std::vector<MinuteRecord> records{
        chartReading(kChartStart + 2, 180, 450), chartReading(kChartStart + 3, 240, 410),
        chartReading(kChartStart + 4, 180, 450), chartReading(kChartStart + 6, 240, 590),
        chartReading(kChartStart + 7, 0, 500), // a 0 counts in the mean and the minimum
    };
    const PeriodStatistics s = loadedStatistics(records, minutesFrom(kChartStart, 10));
    EXPECT_EQ(s.minutes, 10);
    EXPECT_EQ(s.readings, 5);
    EXPECT_EQ(s.temperature.min, (Extreme{0.0, kChartStart + 7}));
    // 24.0 occurs at +3 and +6, and the first is kept.
    EXPECT_EQ(s.temperature.max, (Extreme{24.0, kChartStart + 3}));
    EXPECT_DOUBLE_EQ(*s.temperature.mean, 16.8);
    EXPECT_EQ(s.humidity.min, (Extreme{41.0, kChartStart + 3}));
    EXPECT_DOUBLE_EQ(*s.humidity.mean, 48.0);
    EXPECT_EQ(s.temperatureOutOfRange, 0);
    // Only minute +5 lies between readings with none of its own; the minutes before +2 and after
    // +7 are no gaps.
    EXPECT_EQ(s.gaps, (std::vector<Gap>{{kChartStart + 5, kChartStart + 5}}));

    // Only the part of the span that was loaded counts; a span without readings has no figures.
    const PeriodStatistics empty = loadedStatistics(records, minutesFrom(kChartStart + 50, 100));
    EXPECT_EQ(empty.minutes, 100);
    EXPECT_EQ(empty.readings, 0);
    EXPECT_FALSE(empty.temperature.min);
    EXPECT_FALSE(empty.humidity.mean);
    EXPECT_FALSE(empty.mkt);
    EXPECT_TRUE(empty.excursions.empty());
}

TEST(LoadedReadingsStatistics, ExcursionsAreRunsOfOutOfRangeMinutesEndedByAGap)
{
    using namespace th::test;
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
    // Erased after the edits, so minute +23 has no record while the shifted record still carries
    // minute +24.
    records.erase(records.begin() + 23);

    const PeriodStatistics s = loadedStatistics(records, minutesFrom(kChartStart, 40));
    // Four temperature minutes in one run. Humidity has three plus one, split into two excursions
    // by the missing minute +23. The 40.0 at +30 is not counted, as its checking is off.
    EXPECT_EQ(s.temperatureOutOfRange, 4);
    EXPECT_EQ(s.humidityOutOfRange, 4);
    EXPECT_EQ(s.excursions,
              (std::vector<Excursion>{temperatureRun(kChartStart + 10, kChartStart + 13, 10.0, kChartStart + 12),
                                      humidityRun(kChartStart + 20, kChartStart + 22, 65.0, kChartStart + 20),
                                      humidityRun(kChartStart + 24, kChartStart + 24, 61.0, kChartStart + 24)}));

    // A span that cuts an excursion counts only its own part of it.
    const PeriodStatistics part = loadedStatistics(records, minutesFrom(kChartStart + 12, 10));
    ASSERT_EQ(part.excursions.size(), 2u);
    EXPECT_EQ(part.excursions[0].first, kChartStart + 12);
    EXPECT_EQ(part.excursions[0].minutes(), 2);
    EXPECT_EQ(part.excursions[1].minutes(), 2);
}

// Read from the file or from the readings a chart loaded from it, a period
// gives the same figures: one count, one rule for what is a reading.
TEST_F(PeriodStatisticsTest, LoadedReadingsGiveTheFiguresOfTheFile)
{
    const DeviceMinute ten = minuteAt(kDay, 10);
    // Ninety readings from 10:00; erasing indices 60 to 63 leaves 86 and the gap ten+60 to ten+63.
    std::vector<MinuteRecord> records = calmReadings(ten, 90);
    records[5].T_Int = 290;
    records[6].T_Int = 0;
    records[7].T_Int = 120;
    records[40].Rh_int = 700;
    records.erase(records.begin() + 60, records.begin() + 64);
    writeFile(records);
    // A record standing in another minute's slot is no reading of either.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Writes a record stamped ten+500 into the slot of ten+200, so its stamp matches neither
    // minute.
    ASSERT_TRUE(file.seek(dbfile::slotOffset(ten + 200, minuteAt(kProductionDay))));
    // The write must take exactly one record's size, or the slot would hold a partial record.
    ASSERT_EQ(file.write(readingOf(ten + 500, 300, 300).encode()), MinuteRecord::kSize);
    file.close();

    const MinuteSpan span = MinuteSpan::ofDays(kDay, kDay);
    const PeriodStatistics fromFile = computeStatistics(path, SensorSide::Internal, span);
    const PeriodStatistics loaded = computeStatistics(MinuteReadings::read(path, span), SensorSide::Internal, span);
    // The count stays 86, as the record in the slot of ten+200 adds nothing.
    EXPECT_EQ(loaded.readings, 86);
    EXPECT_EQ(loaded.readings, fromFile.readings);
    EXPECT_EQ(loaded.temperature.min, fromFile.temperature.min);
    EXPECT_EQ(loaded.temperature.max, fromFile.temperature.max);
    EXPECT_EQ(loaded.humidity.max, fromFile.humidity.max);
    EXPECT_EQ(loaded.temperature.mean, fromFile.temperature.mean);
    EXPECT_EQ(loaded.mkt, fromFile.mkt);
    EXPECT_EQ(loaded.temperatureOutOfRange, fromFile.temperatureOutOfRange);
    EXPECT_EQ(loaded.humidityOutOfRange, fromFile.humidityOutOfRange);
    EXPECT_EQ(loaded.excursions, fromFile.excursions);
    EXPECT_EQ(loaded.gaps, fromFile.gaps);
    EXPECT_EQ(loaded.gaps, (std::vector<Gap>{{ten + 60, ten + 63}}));
}
