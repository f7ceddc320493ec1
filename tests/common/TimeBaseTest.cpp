/*
 * Checks the conversions between device minutes (counted from midnight on 1 January 2015), the
 * floating DateTime day count, Qt dates and their texts. It also covers the parsing of BCD
 * production dates and of day/month/year strings. Failing input either throws ConversionError or,
 * for DateTime values outside the calendar, gives an invalid QDateTime and blank or empty text.
 */
#include "common/Errors.h"
#include "common/TimeBase.h"

#include <gtest/gtest.h>

#include <limits>

using namespace th;

TEST(TimeBase, DeviceMinuteZeroIsFirstOfJanuary2015)
{
    EXPECT_EQ(min2date(0), 42005.0);
    EXPECT_EQ(dateOfDayNumber(kDeviceEpochDay), QDate(2015, 1, 1));
    EXPECT_EQ(min2str(0), QStringLiteral("01.01.2015"));
    // dateTime2str pads its text to 18 characters: ten for the date, one space, five for the time
    // and two trailing spaces.
    EXPECT_EQ(dateTime2str(min2date(0)), QStringLiteral("01.01.2015 00:00  "));
}

TEST(TimeBase, Date2MinDropsTimeOfDay)
{
    const DateTime d = toDateTime(QDateTime(QDate(2019, 2, 9), QTime(10, 5)));
    // The day 2019-02-09 lies 1500 days after the epoch, so its first minute is 1500 × 1440 =
    // 2160000; the 10:05 is dropped.
    EXPECT_EQ(date2min(d), 1500u * 1440u);
    EXPECT_EQ(date2min(toDateTime(QDate(2015, 1, 1))), 0u);
}

TEST(TimeBase, MinuteTexts)
{
    // The 605 is 10 × 60 + 5, which is 10:05 on 2019-02-09.
    const DeviceMinute m = 1500 * 1440 + 605;
    EXPECT_EQ(min2str(m), QStringLiteral("09.02.2019 10:05:00"));
    // min2str writes the hour without a leading zero ("9:01:00"), while dateTime2str pads it
    // ("09:01").
    EXPECT_EQ(min2str(m - 605 + 9 * 60 + 1), QStringLiteral("09.02.2019 9:01:00"));
    EXPECT_EQ(dateTime2str(min2date(m - 605 + 9 * 60 + 1)), QStringLiteral("09.02.2019 09:01  "));
    // Every minute of a day converts back to its own text, without drift.
    for (int minute = 0; minute < 1440; ++minute) {
        const QDateTime dt = fromDateTime(min2date(1500 * 1440 + static_cast<DeviceMinute>(minute)));
        // An exact count of milliseconds for each minute shows that the fractional day of min2date
        // rounds back to the whole minute.
        ASSERT_EQ(dt.time().msecsSinceStartOfDay(), minute * 60000) << minute;
    }
}

// Date-times read from damaged files: no number, or far outside the calendar.
TEST(TimeBase, ValuesOutsideTheCalendarAreNoDate)
{
    const double outside[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              -1.66396e+183,
                              1e300,
                              2958466.0,
                              -693594.0};
    for (const double x : outside) {
        EXPECT_FALSE(fromDateTime(x).isValid()) << x;
        // Eighteen spaces, the same width as a valid dateTime2str text, so columns stay aligned.
        EXPECT_EQ(dateTime2str(x), QString(18, QLatin1Char(' '))) << x;
        EXPECT_EQ(dateTimeText(x), QString()) << x;
    }
    // These are the edge values still accepted. The .5 in 2958465.5 is half a day, which gives
    // noon on 9999-12-31.
    EXPECT_EQ(fromDateTime(-693593.0), QDateTime(QDate(1, 1, 1), QTime(0, 0)));
    EXPECT_EQ(fromDateTime(2958465.5), QDateTime(QDate(9999, 12, 31), QTime(12, 0)));
}

TEST(TimeBase, ProductionMinuteFromBcd)
{
    // The four bytes are BCD century, year, month and day. Month 0x13 (13) and 30 February are
    // rejected.
    EXPECT_EQ(getProductionMin({0x20, 0x15, 0x01, 0x01}), 0u);
    EXPECT_EQ(getProductionMin({0x20, 0x19, 0x02, 0x09}), 1500u * 1440u);
    EXPECT_THROW(getProductionMin({0x20, 0x19, 0x13, 0x01}), ConversionError);
    EXPECT_THROW(getProductionMin({0x20, 0x19, 0x02, 0x30}), ConversionError);
}

TEST(TimeBase, Str2TimeCutsGroupsAtCharactersBelowZero)
{
    EXPECT_EQ(str2time(QStringLiteral("15/03/2019")), QDate(2019, 3, 15));
    EXPECT_EQ(str2time(QStringLiteral("15.03.2019")), QDate(2019, 3, 15));
    EXPECT_EQ(str2time(QStringLiteral("15/03/2019\r")), QDate(2019, 3, 15));
    // Groups end at '/', '.', '-', '\r' or a space. Text after the third group is ignored, and an
    // empty group ("15//03") throws.
    EXPECT_EQ(str2time(QStringLiteral("1-3-2019 extra")), QDate(2019, 3, 1));
    for (const char *bad : {"15//03/2019", "15/03", "29/02/2021", "aa/03/2019", ""})
        EXPECT_THROW(str2time(QString::fromLatin1(bad)), ConversionError) << bad;
}

TEST(TimeBase, MinutesOfDaysInWholeNumbers)
{
    EXPECT_EQ(dayStartMinute(QDate(2015, 1, 1)), 0);
    // dayStartMinute is signed, so days before the epoch give negative minutes.
    EXPECT_EQ(dayStartMinute(QDate(2014, 12, 31)), -1440);
    EXPECT_EQ(dayStartMinute(QDate(2019, 2, 9)), 1500 * 1440);
    const DeviceMinute lastOfLeapDay = static_cast<DeviceMinute>(dayStartMinute(QDate(2020, 2, 29))) + 1439;
    EXPECT_EQ(minuteDay(lastOfLeapDay), QDate(2020, 2, 29));
    EXPECT_EQ(minuteDateTime(lastOfLeapDay), QDateTime(QDate(2020, 2, 29), QTime(23, 59)));
    EXPECT_EQ(minuteDateTime(lastOfLeapDay + 1), QDateTime(QDate(2020, 3, 1), QTime(0, 0)));
    // The largest minute, 4294967295, falls 4294967295 / 1440 = 2982616 whole days after the
    // epoch, with no wrap.
    EXPECT_EQ(minuteDay(std::numeric_limits<DeviceMinute>::max()), QDate(2015, 1, 1).addDays(4294967295LL / 1440));
}
