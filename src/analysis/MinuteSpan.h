#pragma once

#include "common/TimeBase.h"

#include <QDate>

#include <algorithm>
#include <cstdint>

namespace th {

// A run of device minutes from first up to end, end excluded.
struct MinuteSpan
{
    DeviceMinute first = 0;
    DeviceMinute end = 0;

    std::int64_t length() const { return std::max<std::int64_t>(0, std::int64_t(end) - first); }
    bool isEmpty() const { return end <= first; }
    bool contains(DeviceMinute minute) const { return minute >= first && minute < end; }
    MinuteSpan intersected(const MinuteSpan &other) const
    {
        const DeviceMinute a = std::max(first, other.first);
        return {a, std::max(a, std::min(end, other.end))};
    }

    bool operator==(const MinuteSpan &) const = default;
};

// From 00:00 of firstDay up to 00:00 of the day after lastDay.
inline MinuteSpan wholeDays(const QDate &firstDay, const QDate &lastDay)
{
    return {date2min(toDateTime(firstDay)), date2min(toDateTime(lastDay.addDays(1)))};
}

} // namespace th
