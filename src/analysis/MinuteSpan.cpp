#include "analysis/MinuteSpan.h"

#include "common/Errors.h"

#include <limits>

namespace th {

namespace {

// The device minute of 00:00 on a day; the clock starts on 01.01.2015.
qint64 dayStart(const QDate &day)
{
    const qint64 minute = day.isValid() ? dayStartMinute(day) : -1;
    if (minute < 0) {
        throw ConversionError(QStringLiteral("Дата %1 раньше 01.01.2015, начала отсчёта времени прибора")
                                  .arg(shortDateText(day)));
    }
    return minute;
}

} // namespace

bool MinuteSpan::wholeDays() const
{
    return first % kMinutesPerDay == 0 && (qint64(last) + 1) % kMinutesPerDay == 0;
}

QDate MinuteSpan::firstDay() const
{
    return minuteDay(first);
}

QDate MinuteSpan::lastDay() const
{
    return minuteDay(last);
}

MinuteSpan MinuteSpan::ofDays(const QDate &from, const QDate &to)
{
    if (to < from)
        throw ConversionError(kPeriodReversedText);
    const qint64 first = dayStart(from);
    const qint64 last = dayStart(to) + kMinutesPerDay - 1;
    if (last > std::numeric_limits<DeviceMinute>::max()) {
        throw ConversionError(QStringLiteral("Дата %1 лежит за пределами отсчёта времени прибора")
                                  .arg(shortDateText(to)));
    }
    return {static_cast<DeviceMinute>(first), static_cast<DeviceMinute>(last)};
}

MinuteSpan MinuteSpan::of(DeviceMinute first, DeviceMinute last)
{
    if (last < first)
        throw ConversionError(kPeriodReversedText);
    return {first, last};
}

} // namespace th
