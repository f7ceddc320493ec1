#pragma once

#include "analysis/MinuteSpan.h"
#include "analysis/SensorChoice.h"
#include "card/RangeMask.h"
#include "reports/GraphScale.h"

#include <optional>
#include <vector>

namespace th {

// What one picture of a chart shows.
struct ChartFrame
{
    MinuteSpan span;
    SensorChoice sensors = SensorChoice::Both;
    // Value ranges fixed by a zoom rectangle; without one a pane fits the
    // readings and limits of the span.
    std::optional<ValueRange> temperatureRange;
    std::optional<ValueRange> humidityRange;
    // The minute under the pointer, marked by a vertical line.
    std::optional<DeviceMinute> cursor;

    std::optional<ValueRange> &fixedRange(RangeKind kind)
    {
        return kind == RangeKind::Temperature ? temperatureRange : humidityRange;
    }
    const std::optional<ValueRange> &fixedRange(RangeKind kind) const
    {
        return kind == RangeKind::Temperature ? temperatureRange : humidityRange;
    }
};

} // namespace th
