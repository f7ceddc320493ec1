/*
 * Tests DetailedTable, which turns one day of a database file into text lines: one per stored
 * minute, gap lines for runs of empty slots, and a flag on each line whose reading is outside its
 * range. dataToStr formats single values and readingLine formats whole lines. buildTable walks the
 * slots from the day's first minute, or from the production minute for earlier days. It runs
 * through 00:00 of the next day when that slot holds a reading, ends after a record of an earlier
 * minute, and hands lines out in batches that a stop flag can cut short.
 */
#include "DetailedTableTestFile.h"

#include "common/Errors.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace th;
using th::test::DetailedTableTestBase;

namespace {

class DetailedTableTest : public DetailedTableTestBase
{
};

// The line of a normalReading at 10:00. Its columns are external humidity, external temperature,
// internal humidity and internal temperature, each followed by its range, then the range-checking
// flag as Да or Нет.
const QString kLine1000 =
    QStringLiteral("12.01.2015 10:00      45.0 (40-50)    20.5 (15-25)    44.0 (40-50)    21.0 (15-25)     Да");

} // namespace

TEST(DetailedTableDataToStr, TenthsWithPointBeforeLastDigit)
{
    struct Case
    {
        std::int16_t value;
        const char *text;
    };
    const Case cases[] = {
        {0, "      0.0"},    {235, "    23.5"}, {5, "    .5"},       {-5, "    -.5"},
        {-235, "    -23.5"}, {10, "    1.0"},   {1023, "    102.3"}, {2047, "    204.7"},
    };
    for (const Case &c : cases) {
        // The text starts with "x" to show that dataToStr appends rather than replaces. Values are
        // tenths with the point before the last digit, so 235 gives 23.5 and 5 gives .5 with no
        // leading zero, while 0 prints as 0.0 with two more spaces of padding.
        QString text = QStringLiteral("x");
        DetailedTable::dataToStr(c.value, text);
        EXPECT_EQ(text, QStringLiteral("x") + QString::fromUtf8(c.text)) << c.value;
    }
}

TEST_F(DetailedTableTest, ReadingLineShowsColumnsInOrderWithTheirRanges)
{
    MinuteRecord r = normalReading(minuteOf(kDay, 10, 0));
    EXPECT_EQ(DetailedTable::readingLine(r, false), kLine1000);
    // In the Excel form the only change is a tab at index 18, just after the 16-character date and
    // time and its two spaces.
    EXPECT_EQ(DetailedTable::readingLine(r, true), QString(kLine1000).insert(18, QLatin1Char('\t')));

    // External: humidity 50-60, temperature 8-15; internal: humidity 30-40, temperature 2-8.
    r.rangeWord = rangeWord(1, 1, 2, 4);
    r.Rh_ext = 555;
    r.T_ext = 99;
    r.Rh_int = 0;
    r.T_Int = 5;
    r.rangeChecking = 0;
    // Single-digit limits are padded inside the brackets, as in "( 8-15)" and "( 2-8 )". A reading
    // of 0 prints as 0.0, and range checking off prints Нет.
    EXPECT_EQ(DetailedTable::readingLine(r, false),
              QStringLiteral(
                  "12.01.2015 10:00      55.5 (50-60)    9.9 ( 8-15)      0.0 (30-40)    .5 ( 2-8 )     Нет"));
}

TEST_F(DetailedTableTest, ReadingOutsideItsRange)
{
    struct Case
    {
        const char *name;
        std::uint16_t ranges;
        std::int16_t MinuteRecord::*field;
        std::int16_t value;
        bool outside;
    };
    const std::uint16_t humidity3040 = rangeWord(4, 1, 4, 1);
    // A zero range byte for a sensor, or a zero range for one kind inside a set byte, means no
    // check, so even 99.9 or 45.0 is not outside.
    const Case cases[] = {
        {"40.1 % above 30-40", humidity3040, &MinuteRecord::Rh_ext, 401, true},
        {"40.0 % within 30-40", humidity3040, &MinuteRecord::Rh_ext, 400, false},
        {"30.0 % within 30-40", humidity3040, &MinuteRecord::Rh_int, 300, false},
        {"29.9 % below 30-40", humidity3040, &MinuteRecord::Rh_int, 299, true},
        {"a reading of 0 is no value", humidity3040, &MinuteRecord::Rh_ext, 0, false},
        {"25.1 C above 15-25", humidity3040, &MinuteRecord::T_Int, 251, true},
        {"14.9 C below 15-25", humidity3040, &MinuteRecord::T_ext, 149, true},
        {"internal range byte 0", rangeWord(0, 0, 4, 2), &MinuteRecord::T_Int, 999, false},
        {"external range byte 0", rangeWord(4, 2, 0, 0), &MinuteRecord::Rh_ext, 999, false},
        {"no humidity range in a set byte", rangeWord(4, 0, 4, 2), &MinuteRecord::Rh_int, 450, false},
        {"no temperature range in a set byte", rangeWord(4, 2, 0, 2), &MinuteRecord::T_ext, 205, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MinuteRecord r = normalReading(minuteOf(kDay, 10, 0));
        r.rangeWord = c.ranges;
        // Both humidity fields are set to 35.0, inside 30-40, so only the field under test can be
        // outside; the normal 45.0 and 44.0 would already be above 40.
        if (c.ranges == humidity3040)
            r.Rh_ext = r.Rh_int = 350;
        r.*c.field = c.value;
        // Starting from the opposite of the expected value proves that readingLine writes the flag
        // in every case.
        bool outside = !c.outside;
        const QString line = DetailedTable::readingLine(r, false, &outside);
        EXPECT_EQ(outside, c.outside) << line.toStdString();
    }
}

TEST_F(DetailedTableTest, ZeroReadingAndZeroRangeByteInTheTable)
{
    // A zero reading prints as 0.0 but is never flagged. A record with rangeWord 0 prints every
    // range as "( 0-0 )" and flags nothing, even at 99.9. Only the 40.1 % reading above 30-40 is
    // flagged.
    MinuteRecord zero = normalReading(minuteOf(kDay, 0, 0));
    zero.Rh_ext = 0;
    zero.Rh_int = 350;
    zero.rangeWord = rangeWord(4, 1, 4, 1);
    MinuteRecord noRanges = normalReading(minuteOf(kDay, 0, 1));
    noRanges.rangeWord = 0;
    noRanges.T_Int = 999;
    MinuteRecord outside = normalReading(minuteOf(kDay, 0, 2));
    outside.Rh_int = 401;
    outside.rangeWord = rangeWord(4, 1, 4, 1);
    writeFile({zero, noRanges, outside});

    const TableLines lines = table();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].text,
              QStringLiteral(
                  "12.01.2015 00:00        0.0 (30-40)    20.5 (15-25)    35.0 (30-40)    21.0 (15-25)     Да"));
    EXPECT_FALSE(lines[0].outOfRange);
    EXPECT_EQ(lines[1].text,
              QStringLiteral(
                  "12.01.2015 00:01      45.0 ( 0-0 )    20.5 ( 0-0 )    44.0 ( 0-0 )    99.9 ( 0-0 )     Да"));
    EXPECT_FALSE(lines[1].outOfRange);
    EXPECT_TRUE(lines[2].outOfRange);
}

TEST_F(DetailedTableTest, FullDayHasALinePerMinuteAndNoGapLines)
{
    struct Case
    {
        const char *name;
        std::vector<MinuteRecord> extra; // readings after the day
        qsizetype lines;
        QString last;
    };
    const DeviceMinute nextDay = minuteOf(kDay.addDays(1));
    // Slots through 23:59 give 1440 lines. A reading at 00:00 of the next day adds one more line.
    // A first next-day reading at 00:01 adds nothing, and no gap line is written for 00:00.
    const Case cases[] = {
        {"the file ends with the day", {}, 1440, QStringLiteral("12.01.2015 23:59")},
        {"a reading at 00:00 of the next day", normalReadings(nextDay, 5), 1441, QStringLiteral("13.01.2015 00:00")},
        {"no reading at 00:00 of the next day", {normalReading(nextDay + 1)}, 1440, QStringLiteral("12.01.2015 23:59")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file makes writeFile create a fresh one, so one case's extra readings are
        // not left in the next.
        QFile::remove(path);
        std::vector<MinuteRecord> records = normalReadings(minuteOf(kDay), 1440);
        records.insert(records.end(), c.extra.begin(), c.extra.end());
        writeFile(records);

        const TableLines lines = table();
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_TRUE(lines.first().text.startsWith(QStringLiteral("12.01.2015 00:00 ")));
        EXPECT_TRUE(lines.last().text.startsWith(c.last)) << lines.last().text.toStdString();
        for (const TableLine &line : lines) {
            ASSERT_FALSE(line.text.contains(QStringLiteral("данные отсутствуют"))) << line.text.toStdString();
            ASSERT_FALSE(line.outOfRange);
        }
    }
}

TEST_F(DetailedTableTest, GapLinesBetweenRunsButNotAfterTheLast)
{
    std::vector<MinuteRecord> records = normalReadings(minuteOf(kDay, 10, 0), 6);
    const auto second = normalReadings(minuteOf(kDay, 10, 30), 6);
    records.insert(records.end(), second.begin(), second.end());
    records.push_back(normalReading(minuteOf(kDay.addDays(1), 5, 0)));
    writeFile(records);

    // The runs at 10:00-10:05 and 10:30-10:35 each get a gap line before them, each gap line is
    // followed by a blank line, and a blank line follows the first run. The next-day reading keeps
    // the file going past the day, yet no gap line follows the last run.
    QStringList expected;
    expected << QStringLiteral("С 12.01.2015 00:00   по 12.01.2015 09:59   данные отсутствуют") << QStringLiteral(" ");
    for (int i = 0; i < 6; ++i)
        expected << DetailedTable::readingLine(normalReading(minuteOf(kDay, 10, i)), false);
    expected << QStringLiteral(" ") << QStringLiteral("С 12.01.2015 10:06   по 12.01.2015 10:29   данные отсутствуют")
             << QStringLiteral(" ");
    for (int i = 0; i < 6; ++i)
        expected << DetailedTable::readingLine(normalReading(minuteOf(kDay, 10, 30 + i)), false);
    EXPECT_EQ(texts(table()), expected);
    EXPECT_EQ(expected.at(2), kLine1000);
}

TEST_F(DetailedTableTest, DayBeforeTheProductionDayReadsFromTheProductionMinute)
{
    struct Case
    {
        const char *name;
        std::vector<MinuteRecord> records;
        QStringList lines;
    };
    const DeviceMinute production = minuteOf(kProductionDay);
    const Case cases[] = {
        {"first slots empty",
         normalReadings(production + 30, 3),
         {QStringLiteral("С 10.01.2015 00:00   по 10.01.2015 00:29   данные отсутствуют"), QStringLiteral(" "),
          DetailedTable::readingLine(normalReading(production + 30), false)}},
        {"a reading in the first slot",
         normalReadings(production, 3),
         {DetailedTable::readingLine(normalReading(production), false)}},
        {"first reading after 1440 slots", {normalReading(production + 1500)}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        writeFile(c.records);
        // The table asked for 08.01, before the 10.01 production day, starts at the production
        // minute. Empty first slots give a gap line from 10.01 00:00. A first reading 1500 minutes
        // in, past the first 1440 slots, gives no lines at all.
        EXPECT_EQ(texts(table(kProductionDay.addDays(-2))), c.lines);
    }
}

TEST_F(DetailedTableTest, RecordOfAnEarlierMinuteEndsTheTable)
{
    writeFile(normalReadings(minuteOf(kDay), 10));
    // Slot 00:05 holds a record of the day before.
    const MinuteRecord stray = normalReading(minuteOf(kDay.addDays(-1), 12, 0));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A minute's slot lies at 512 + 16 × (minute − production minute). For 12.01 00:05 that is 512
    // + 16 × 2885 = 46672.
    ASSERT_TRUE(file.seek(512 + 16 * (minuteOf(kDay, 0, 5) - minuteOf(kProductionDay))));
    ASSERT_EQ(file.write(stray.encode()), 16);
    file.close();

    const QStringList lines = texts(table());
    // The lines for 00:00 to 00:04 plus the stray record's own line make six. The record is
    // printed with its own 11.01 12:00 time, and nothing follows it.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("11.01.2015 12:00 "))) << lines.last().toStdString();
}

TEST_F(DetailedTableTest, DayPastTheEndOfTheFileIsEmpty)
{
    writeFile(normalReadings(minuteOf(kDay), 10));
    // A day wholly past the file's last slot gives no lines, not even a gap line.
    EXPECT_TRUE(table(kDay.addDays(3)).isEmpty());
}

TEST_F(DetailedTableTest, MissingFileThrowsFileError)
{
    // No file was written, so opening the path fails.
    EXPECT_THROW(table(), FileError);
}

TEST_F(DetailedTableTest, LinesComeInBatchesAndTheStopFlagEndsTheBuild)
{
    writeFile(normalReadings(minuteOf(kDay), 1440));
    const DetailedTable table(path, false);

    std::vector<qsizetype> batches;
    // Every batch holds between one and kBatchLines lines, and together the batches make up the
    // day's 1440 lines.
    EXPECT_TRUE(table.buildTable(kDay, [&](const TableLines &batch) { batches.push_back(batch.size()); }));
    qsizetype total = 0;
    for (const qsizetype size : batches) {
        EXPECT_GT(size, 0);
        EXPECT_LE(size, DetailedTable::kBatchLines);
        total += size;
    }
    EXPECT_GT(batches.size(), 1u);
    EXPECT_EQ(total, 1440);

    bool abortNow = false;
    qsizetype shown = 0;
    // Setting the flag inside the callback stops the build before the next batch, so buildTable
    // returns false after exactly one full batch.
    const bool finished = table.buildTable(
        kDay,
        [&](const TableLines &batch) {
            shown += batch.size();
            abortNow = true; // "Закрыть" pressed while the first batch is shown
        },
        &abortNow);
    EXPECT_FALSE(finished);
    EXPECT_EQ(shown, DetailedTable::kBatchLines);
}
