/*
 * Chooses a spacing for a graph's time axis and lists its tick marks. chooseTimeStep walks the
 * step table from finest to coarsest and takes the first whose spacing fits the widest label plus
 * a gap; timeTicks then emits marks of that step inside a minute span. Each mark has a main label
 * and, at the first mark of a new day or year, a second line. Marks are aligned to minutes counted
 * from device day 0, to whole days or to calendar months.
 */
#include "reports/TimeTicks.h"

#include "common/TimeBase.h"

#include <QLocale>

#include <algorithm>

namespace th {

namespace {

using Unit = TimeStep::Unit;

// Ordered from finest to coarsest, which chooseTimeStep relies on. Every minute count here divides
// 1440, so minute marks fall at the same times each day.
constexpr TimeStep kSteps[] = {
    {Unit::Minute, 1},   {Unit::Minute, 2},  {Unit::Minute, 5},   {Unit::Minute, 10},  {Unit::Minute, 15},
    {Unit::Minute, 30},  {Unit::Minute, 60}, {Unit::Minute, 120}, {Unit::Minute, 180}, {Unit::Minute, 360},
    {Unit::Minute, 720}, {Unit::Day, 1},     {Unit::Day, 2},      {Unit::Day, 7},      {Unit::Day, 14},
    {Unit::Month, 1},    {Unit::Month, 3},   {Unit::Month, 6},    {Unit::Month, 12},
};
// Columns of space kept between neighbouring labels.
constexpr int kLabelGap = 12;
constexpr int kDaysPerWeek = 7;
// 2015-01-01, device day 0, was a Thursday: day d is a Monday when (d + 3) is a multiple of 7.
constexpr int kMondayShift = 3;
constexpr int kMonthsPerYear = 12;
constexpr int kLongestMonthDays = 31;
constexpr int kMinutesPerHour = 60;
// A fixed date used only to measure label widths.
const QDate kSampleDay(2025, 9, 30);

std::int64_t dayOf(DeviceMinute minute)
{
    return minute / kMinutesPerDay;
}

QDate dateOfDay(std::int64_t day)
{
    return dateOfDayNumber(kDeviceEpochDay + day);
}

DeviceMinute minuteOfDate(const QDate &date)
{
    // Midnight of the date as a device minute, the inverse of dayOf for whole days.
    return static_cast<DeviceMinute>((std::int64_t(dayNumber(date)) - kDeviceEpochDay) * kMinutesPerDay);
}

QString timeLabel(DeviceMinute minute)
{
    // Minute 1505 is minute 65 of its day and is labelled "01:05".
    const int ofDay = static_cast<int>(minute % kMinutesPerDay);
    return QStringLiteral("%1:%2")
        .arg(ofDay / kMinutesPerHour, 2, 10, QLatin1Char('0'))
        .arg(ofDay % kMinutesPerHour, 2, 10, QLatin1Char('0'));
}

QString dayLabel(const QDate &date)
{
    return QLocale().toString(date, QStringLiteral("d MMM"));
}

QString monthLabel(const QDate &date)
{
    return QLocale().standaloneMonthName(date.month(), QLocale::ShortFormat);
}

// Minutes between two marks of a step; a month counts as its longest.
std::int64_t stepMinutes(const TimeStep &step)
{
    switch (step.unit) {
    case Unit::Minute:
        return step.count;
    case Unit::Day:
        return std::int64_t(step.count) * kMinutesPerDay;
    case Unit::Month:
        // Counting every month as 31 days never overstates how close its marks can be.
        return std::int64_t(step.count) * kLongestMonthDays * kMinutesPerDay;
    }
    return step.count;
}

int widestLabel(Unit unit, const TextWidth &textWidth)
{
    switch (unit) {
    case Unit::Minute:
        return textWidth(QStringLiteral("00:00"));
    case Unit::Day:
        return textWidth(dayLabel(kSampleDay));
    // Month names differ in width, so all twelve are measured.
    case Unit::Month: {
        int widest = 0;
        for (int m = 1; m <= kMonthsPerYear; ++m)
            widest = std::max(widest, textWidth(monthLabel(QDate(kSampleDay.year(), m, 1))));
        return widest;
    }
    }
    return 0;
}

bool isDayMark(std::int64_t day, int count)
{
    // Week steps mark Mondays only, and with 14 days every other Monday by week number: day 4
    // gives shifted 7, week 1, skipped; day 11 gives week 2, marked. Other counts mark device days
    // divisible by count.
    if (count % kDaysPerWeek == 0) {
        const std::int64_t shifted = day + kMondayShift;
        return shifted % kDaysPerWeek == 0 && (shifted / kDaysPerWeek) % (count / kDaysPerWeek) == 0;
    }
    return day % count == 0;
}

void addMinuteTicks(std::vector<TimeTick> &ticks, MinuteSpan span, int count)
{
    std::int64_t previousDay = -1;
    // Rounds span.first up to a multiple of count: first 100 with count 15 starts at 105.
    for (std::int64_t m = (std::int64_t(span.first) + count - 1) / count * count; m < span.end; m += count) {
        const auto minute = static_cast<DeviceMinute>(m);
        const std::int64_t day = dayOf(minute);
        // The fourth field is true for a mark at midnight.
        TimeTick tick{minute, timeLabel(minute), QString(), minute % kMinutesPerDay == 0};
        // The date goes on the second line of the first mark of each day, including the span's
        // first mark.
        if (day != previousDay)
            tick.secondLine = shortDateText(dateOfDay(day));
        previousDay = day;
        ticks.push_back(tick);
    }
}

void addDayTicks(std::vector<TimeTick> &ticks, MinuteSpan span, int count)
{
    int previousYear = 0;
    // Starts at the first whole day in the span: a span beginning one minute into day 3 starts at
    // day 4, while one starting at day 3's midnight starts at day 3.
    for (std::int64_t day = dayOf(span.first + kMinutesPerDay - 1); day * kMinutesPerDay < span.end; ++day) {
        if (!isDayMark(day, count))
            continue;
        const QDate date = dateOfDay(day);
        TimeTick tick{static_cast<DeviceMinute>(day * kMinutesPerDay), dayLabel(date), QString(), true};
        // previousYear starts at 0, so the first mark always shows its year.
        if (date.year() != previousYear)
            tick.secondLine = QString::number(date.year());
        previousYear = date.year();
        ticks.push_back(tick);
    }
}

void addMonthTicks(std::vector<TimeTick> &ticks, MinuteSpan span, int count)
{
    const QDate firstDay = dateOfDay(dayOf(span.first));
    QDate date(firstDay.year(), firstDay.month(), 1);
    // A month start before the span moves on to the next month.
    if (minuteOfDate(date) < span.first)
        date = date.addMonths(1);
    int previousYear = 0;
    for (; minuteOfDate(date) < span.end; date = date.addMonths(1)) {
        // Count 3 keeps January, April, July and October; count 12 keeps January only.
        if ((date.month() - 1) % count != 0)
            continue;
        TimeTick tick{minuteOfDate(date), monthLabel(date), QString(), true};
        // Yearly marks show the year itself as the label.
        if (count == kMonthsPerYear)
            tick.label = QString::number(date.year());
        else if (date.year() != previousYear)
            tick.secondLine = QString::number(date.year());
        previousYear = date.year();
        ticks.push_back(tick);
    }
}

} // namespace

TimeStep chooseTimeStep(const ColumnMap &map, const TextWidth &textWidth)
{
    // The max keeps an empty span from dividing by zero. Example: 3000 columns over 1440 minutes
    // give about 2.08 per minute; with "00:00" 100 wide, 30 minutes give 62.5 columns, short of
    // 112, and 60 minutes give 125, so marks are hourly.
    const double columnsPerMinute =
        static_cast<double>(map.width()) / static_cast<double>(std::max<std::int64_t>(map.span().minutes(), 1));
    for (const TimeStep &step : kSteps) {
        if (static_cast<double>(stepMinutes(step)) * columnsPerMinute >= widestLabel(step.unit, textWidth) + kLabelGap)
            return step;
    }
    // When no step fits, the coarsest one, twelve months, is used.
    return std::end(kSteps)[-1];
}

std::vector<TimeTick> timeTicks(MinuteSpan span, TimeStep step)
{
    std::vector<TimeTick> ticks;
    // A count below 1 would divide by zero in the minute and day mark arithmetic.
    if (span.isEmpty() || step.count < 1)
        return ticks;
    switch (step.unit) {
    case Unit::Minute:
        addMinuteTicks(ticks, span, step.count);
        break;
    case Unit::Day:
        addDayTicks(ticks, span, step.count);
        break;
    case Unit::Month:
        addMonthTicks(ticks, span, step.count);
        break;
    }
    return ticks;
}

} // namespace th
