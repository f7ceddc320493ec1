#pragma once

#include "common/TimeBase.h"

#include <QDate>
#include <QString>

namespace th {

inline const QString kPeriodReversedText = QStringLiteral("Начальная дата позже конечной даты");

// A span of device minutes, both ends included: whole days for the commands
// and the logbooks tab, any span for a chart's visible part.
struct MinuteSpan
{
    DeviceMinute first = 0;
    DeviceMinute last = 0;

    qint64 minutes() const { return qint64(last) - first + 1; }
    // Whether the span starts at 00:00 and ends at 23:59.
    bool wholeDays() const;
    QDate firstDay() const;
    QDate lastDay() const;

    // 00:00 of `from` to 23:59 of `to`. ConversionError when `to` comes
    // before `from`, or a day lies outside the instrument's clock
    // (01.01.2015 on, 32-bit minutes).
    static MinuteSpan ofDays(const QDate &from, const QDate &to);
    // ConversionError when last comes before first.
    static MinuteSpan of(DeviceMinute first, DeviceMinute last);

    bool operator==(const MinuteSpan &) const = default;
};

} // namespace th
