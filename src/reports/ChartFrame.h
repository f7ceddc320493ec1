#pragma once

#include "analysis/MinuteSpan.h"
#include "card/RangeMask.h"
#include "reports/GraphScale.h"

#include <optional>
#include <vector>

namespace th {

// Which sensors a chart shows: one of them, or both as two curves.
enum class ChartSensors { Internal, External, Both };

inline std::vector<SensorSide> sidesOf(ChartSensors sensors)
{
    switch (sensors) {
    case ChartSensors::Internal:
        return {SensorSide::Internal};
    case ChartSensors::External:
        return {SensorSide::External};
    case ChartSensors::Both:
        break;
    }
    return {SensorSide::Internal, SensorSide::External};
}

// What one picture of a chart shows.
struct ChartFrame
{
    MinuteSpan span;
    ChartSensors sensors = ChartSensors::Both;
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
