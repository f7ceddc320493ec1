#pragma once

#include "analysis/MinuteReadings.h"

#include <functional>
#include <optional>
#include <vector>

namespace th {

// Extremes, mean and minutes out of range of one quantity over a span.
struct QuantityStatistics
{
    // °C or %; nothing when the span has no reading.
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> mean;
    // The first minute at which the minimum and the maximum were read.
    DeviceMinute minAt = 0;
    DeviceMinute maxAt = 0;
    int outOfRangeMinutes = 0;
};

// A maximal run of consecutive minutes whose readings are all out of range;
// a minute without a reading ends it.
struct SpanExcursion
{
    SensorSide side = SensorSide::Internal;
    RangeKind quantity = RangeKind::Temperature;
    DeviceMinute first = 0;
    DeviceMinute last = 0;
    int minutes = 0;
    // The reading farthest outside the limit it crossed, °C or %.
    double peak = 0;

    bool operator==(const SpanExcursion &) const = default;
};

// What the chart's side panel shows for one sensor over a span.
struct SpanStatistics
{
    MinuteSpan span;
    std::int64_t minutes = 0;
    std::int64_t readings = 0;
    QuantityStatistics temperature;
    QuantityStatistics humidity;
    // Temperature and humidity excursions, in order of their first minute.
    std::vector<SpanExcursion> excursions;

    const QuantityStatistics &of(RangeKind kind) const
    {
        return kind == RangeKind::Temperature ? temperature : humidity;
    }
};

// Where the chart window takes its statistics from: one sensor, a span of the
// loaded readings. Any source that answers for a span will do.
using SpanStatisticsSource =
    std::function<SpanStatistics(const MinuteReadings &readings, SensorSide side, MinuteSpan span)>;

// The statistics of a span counted minute by minute from the readings, out of
// range by the logbook's alarm rule; the part of the span outside the
// readings has none.
SpanStatistics countSpanStatistics(const MinuteReadings &readings, SensorSide side, MinuteSpan span);

} // namespace th
