/*
 * Turns calendar days into device-minute spans and back, rejecting dates that the instrument's
 * minute counter cannot hold.
 */
#include "analysis/MinuteSpan.h"

#include "common/Errors.h"

#include <limits>

namespace th {

namespace {

// The device minute of 00:00 on a day; the clock starts on 01.01.2015.
qint64 dayStart(const QDate &day)
{
    // An invalid date goes through the negative branch, so it also raises ConversionError.
    const qint64 minute = day.isValid() ? dayStartMinute(day) : -1;
    if (minute < 0) {
        throw ConversionError(
            QStringLiteral("Дата %1 раньше 01.01.2015, начала отсчёта времени прибора").arg(shortDateText(day)));
    }
    return minute;
}

} // namespace

bool MinuteSpan::coversWholeDays() const
{
    return !isEmpty() && first % kMinutesPerDay == 0 && end % kMinutesPerDay == 0;
}

QDate MinuteSpan::firstDay() const
{
    return minuteDay(first);
}

QDate MinuteSpan::lastDay() const
{
    // An empty span has no last minute, so the day of its first minute is given.
    return minuteDay(isEmpty() ? first : last());
}

MinuteSpan MinuteSpan::ofDays(const QDate &from, const QDate &to)
{
    if (to < from)
        throw ConversionError(kPeriodReversedText);
    const qint64 first = dayStart(from);
    const qint64 end = dayStart(to) + kMinutesPerDay;
    // end is worked out in 64 bits, so a day beyond the counter's reach is caught before the cast
    // narrows it.
    if (end > std::numeric_limits<DeviceMinute>::max()) {
        throw ConversionError(
            QStringLiteral("Дата %1 лежит за пределами отсчёта времени прибора").arg(shortDateText(to)));
    }
    return {static_cast<DeviceMinute>(first), static_cast<DeviceMinute>(end)};
}

} // namespace th
