#pragma once

#include "analysis/MinuteSpan.h"

#include <optional>

namespace th {

// How a visible span of minutes lies on a row of pixel columns. With L
// minutes on W columns, column c holds the minutes from first + floor(c L / W)
// up to first + floor((c + 1) L / W): every minute falls in exactly one
// column. When the span is shorter than the row, a column holds one minute or
// none and a minute stretches over several columns.
class ColumnMap
{
public:
    ColumnMap()
        : ColumnMap({}, 1)
    {
    }
    ColumnMap(MinuteSpan span, int width);

    MinuteSpan span() const { return m_span; }
    int width() const { return m_width; }
    // Whether a column holds more than one minute somewhere, i.e. the span is longer than the row.
    bool isDense() const { return m_span.minutes() > m_width; }

    // The minutes of column c.
    MinuteSpan minutesOf(int column) const;
    // The column that holds a minute of the span.
    int columnOf(DeviceMinute minute) const;
    // Left edge of a minute, in columns from the row's left edge (fractional
    // when a minute spans several columns); the span's end gives the width.
    double xOf(DeviceMinute minute) const;
    // The minute whose time lies under x; nothing left or right of the row.
    std::optional<DeviceMinute> minuteAt(double x) const;

private:
    std::int64_t offsetAt(std::int64_t column) const;

    MinuteSpan m_span;
    int m_width;
};

} // namespace th
