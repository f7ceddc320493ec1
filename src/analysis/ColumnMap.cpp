#include "analysis/ColumnMap.h"

#include <algorithm>
#include <cmath>

namespace th {

ColumnMap::ColumnMap(MinuteSpan span, int width)
    : m_span(span)
    , m_width(std::max(width, 1))
{
}

std::int64_t ColumnMap::offsetAt(std::int64_t column) const
{
    return column * m_span.minutes() / m_width;
}

MinuteSpan ColumnMap::minutesOf(int column) const
{
    return {m_span.first + static_cast<DeviceMinute>(offsetAt(column)),
            m_span.first + static_cast<DeviceMinute>(offsetAt(column + 1))};
}

int ColumnMap::columnOf(DeviceMinute minute) const
{
    // The last column whose first minute is not after this one:
    // floor(c L / W) <= d  <=>  c <= ((d + 1) W - 1) / L.
    const std::int64_t d = std::int64_t(minute) - m_span.first;
    const std::int64_t length = std::max<std::int64_t>(m_span.minutes(), 1);
    const std::int64_t column = ((d + 1) * m_width - 1) / length;
    return static_cast<int>(std::clamp<std::int64_t>(column, 0, m_width - 1));
}

double ColumnMap::xOf(DeviceMinute minute) const
{
    const std::int64_t length = std::max<std::int64_t>(m_span.minutes(), 1);
    return static_cast<double>(std::int64_t(minute) - m_span.first) * m_width / static_cast<double>(length);
}

std::optional<DeviceMinute> ColumnMap::minuteAt(double x) const
{
    if (!(x >= 0 && x < m_width) || m_span.isEmpty())
        return std::nullopt;
    if (!isDense()) {
        const auto d = static_cast<std::int64_t>(std::floor(x * static_cast<double>(m_span.minutes()) / m_width));
        return m_span.first + static_cast<DeviceMinute>(std::min(d, m_span.minutes() - 1));
    }
    // A column holds several minutes: its first one stands for it.
    return minutesOf(static_cast<int>(std::floor(x))).first;
}

} // namespace th
