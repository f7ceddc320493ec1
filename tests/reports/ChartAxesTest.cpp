/*
 * Tests the chart axes. chooseTimeStep picks a tick step from the span and width of a ColumnMap,
 * timeTicks places and labels ticks for a span and step, and valueTicks picks the first value,
 * step and decimals of the value axis. Text widths come from sevenPerCharacter instead of a font,
 * and minuteOf builds device minutes from a date and a time of day.
 */
#include "reports/TimeTicks.h"
#include "reports/ValueTicks.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace th;

namespace {

using Unit = TimeStep::Unit;

// Seven pixels a character, as a stand-in for the font.
int sevenPerCharacter(const QString &text)
{
    return 7 * static_cast<int>(text.size());
}

DeviceMinute minuteOf(const QDate &day, int hour = 0, int minute = 0)
{
    // date2min(toDateTime(day)) gives the day's midnight, and the hour and minute are added on;
    // 22:30 adds 1350.
    return date2min(toDateTime(day)) + static_cast<DeviceMinute>(hour * 60 + minute);
}

} // namespace

TEST(TimeTicks, StepAdaptsToTheZoom)
{
    struct Case
    {
        std::int64_t minutes;
        TimeStep step;
    };
    // Each span is laid over 1600 columns, and 525'600 minutes is 365 days. Longer spans get
    // coarser steps, from 2 minutes for one hour up to 6 months for ten years.
    const Case cases[] = {
        {60, {Unit::Minute, 2}},          {1440, {Unit::Minute, 60}},  {7 * 1440, {Unit::Minute, 360}},
        {30 * 1440, {Unit::Day, 2}},      {91 * 1440, {Unit::Day, 7}}, {525'600, {Unit::Month, 1}},
        {10 * 525'600, {Unit::Month, 6}},
    };
    const DeviceMinute first = minuteOf(QDate(2024, 6, 1));
    for (const Case &c : cases) {
        const ColumnMap map({first, first + static_cast<DeviceMinute>(c.minutes)}, 1600);
        const TimeStep step = chooseTimeStep(map, sevenPerCharacter);
        EXPECT_EQ(step.unit, c.step.unit) << c.minutes;
        EXPECT_EQ(step.count, c.step.count) << c.minutes;
    }
}

TEST(TimeTicks, HoursCarryTheDateWhereTheDayChanges)
{
    const QDate day(2024, 6, 1);
    // From 22:30 to 02:00 the hourly ticks are 23:00, 00:00 and 01:00, and the end, 02:00, gets no
    // tick. The first tick carries its date on the second line, and the midnight tick carries the
    // new date and is the only one flagged.
    const std::vector<TimeTick> ticks =
        timeTicks({minuteOf(day, 22, 30), minuteOf(day.addDays(1), 2, 0)}, {Unit::Minute, 60});
    const std::vector<TimeTick> expected{
        {minuteOf(day, 23), QStringLiteral("23:00"), QStringLiteral("01.06.2024"), false},
        {minuteOf(day.addDays(1)), QStringLiteral("00:00"), QStringLiteral("02.06.2024"), true},
        {minuteOf(day.addDays(1), 1), QStringLiteral("01:00"), QString(), false},
    };
    EXPECT_EQ(ticks, expected);

    // Ticks fall on multiples of the step, so 9:59 to 10:03 gives 10:00 and 10:02.
    const std::vector<TimeTick> minutes = timeTicks({minuteOf(day, 9, 59), minuteOf(day, 10, 3)}, {Unit::Minute, 2});
    ASSERT_EQ(minutes.size(), 2u);
    EXPECT_EQ(minutes[0].label, QStringLiteral("10:00"));
    EXPECT_EQ(minutes[1].label, QStringLiteral("10:02"));
}

TEST(TimeTicks, WeeksStartOnMondaysAndMonthsOnTheirFirstDays)
{
    // 1 June 2024 is a Saturday, so weekly ticks start on Monday 3 June, and only the first shows
    // the year.
    const std::vector<TimeTick> weeks =
        timeTicks({minuteOf(QDate(2024, 6, 1)), minuteOf(QDate(2024, 6, 25))}, {Unit::Day, 7});
    QStringList labels;
    for (const TimeTick &t : weeks)
        labels << t.label + QLatin1Char('/') + t.secondLine;
    EXPECT_EQ(labels, (QStringList{"3 июн./2024", "10 июн./", "17 июн./", "24 июн./"}));

    // Monthly ticks begin on 1 December, and the year appears on the first tick and where it
    // changes. 1 March is the end and gets no tick.
    const std::vector<TimeTick> months =
        timeTicks({minuteOf(QDate(2024, 11, 15)), minuteOf(QDate(2025, 3, 1))}, {Unit::Month, 1});
    labels.clear();
    for (const TimeTick &t : months)
        labels << t.label + QLatin1Char('/') + t.secondLine;
    EXPECT_EQ(labels, (QStringList{"дек./2024", "янв./2025", "февр./"}));
    EXPECT_EQ(months.front().minute, minuteOf(QDate(2024, 12, 1)));

    // Twelve-month steps tick on 1 January, and the end, 1 January 2021, gets no tick, so only
    // 2020 remains.
    const std::vector<TimeTick> years =
        timeTicks({minuteOf(QDate(2019, 3, 1)), minuteOf(QDate(2021, 1, 1))}, {Unit::Month, 12});
    labels.clear();
    for (const TimeTick &t : years)
        labels << t.label + QLatin1Char('/') + t.secondLine;
    EXPECT_EQ(labels, (QStringList{"2020/"}));
}

TEST(ValueTicks, StepsOfOneTwoOrFiveNoFinerThanATenth)
{
    struct Case
    {
        ValueRange range;
        int height;
        double first;
        double step;
        int decimals;
    };
    // Each first value is the lowest multiple of the step at or above the range minimum: 14.6 with
    // step 5 gives 15, and -1.2 with step 50 gives 0. A step of 0.1 or 0.5 needs one decimal.
    const Case cases[] = {
        {{15, 25}, 300, 15, 1, 0},          {{14.6, 25.4}, 100, 15, 5, 0}, {{19.93, 20.31}, 200, 20.0, 0.1, 1},
        {{19.93, 20.31}, 40, 20.0, 0.5, 1}, {{-1.2, 101}, 100, 0, 50, 0},
    };
    for (const Case &c : cases) {
        const ValueTicks t = valueTicks(c.range, c.height, 30);
        EXPECT_DOUBLE_EQ(t.first, c.first) << c.range.min << ".." << c.range.max << " on " << c.height;
        EXPECT_DOUBLE_EQ(t.step, c.step) << c.range.min << ".." << c.range.max << " on " << c.height;
        EXPECT_EQ(t.decimals, c.decimals) << c.range.min << ".." << c.range.max << " on " << c.height;
    }
}
