/*
 * In a dense map, scans the column under x, clipped to the readings' span, for its first minute
 * with a reading; otherwise keeps the minute minuteAt gives.
 */
#include "analysis/CursorHit.h"

#include <cmath>

namespace th {

std::optional<DeviceMinute> cursorMinute(const ColumnMap &map, const MinuteReadings &readings, double x)
{
    const std::optional<DeviceMinute> minute = map.minuteAt(x);
    if (!minute || !map.isDense())
        return minute;
    const MinuteSpan column = map.minutesOf(static_cast<int>(std::floor(x))).intersected(readings.span());
    for (DeviceMinute m = column.first; m < column.end; ++m) {
        if (readings.present(readings.indexOf(m)))
            return m;
    }
    return minute;
}

} // namespace th
