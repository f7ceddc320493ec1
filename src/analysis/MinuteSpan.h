#pragma once

#include "common/TimeBase.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cstdint>

namespace th {

inline const QString kPeriodReversedText = QStringLiteral("Начальная дата позже конечной даты");

// A run of device minutes from first up to end, end excluded: whole days for
// the commands and the logbooks tab, any span for a chart's visible part.
struct MinuteSpan
{
    DeviceMinute first = 0;
    DeviceMinute end = 0;

    std::int64_t minutes() const { return std::max<std::int64_t>(0, std::int64_t(end) - first); }
    bool isEmpty() const { return end <= first; }
    // The last minute of a span that is not empty.
    DeviceMinute last() const { return end - 1; }
    bool contains(DeviceMinute minute) const { return minute >= first && minute < end; }
    MinuteSpan intersected(const MinuteSpan &other) const
    {
        const DeviceMinute a = std::max(first, other.first);
        return {a, std::max(a, std::min(end, other.end))};
    }
    // Whether the span starts at 00:00 and ends after 23:59.
    bool coversWholeDays() const;
    QDate firstDay() const;
    QDate lastDay() const;

    // 00:00 of `from` up to 00:00 of the day after `to`. ConversionError when
    // `to` comes before `from`, or a day lies outside the instrument's clock
    // (01.01.2015 on, 32-bit minutes).
    static MinuteSpan ofDays(const QDate &from, const QDate &to);

    bool operator==(const MinuteSpan &) const = default;
};

} // namespace th
