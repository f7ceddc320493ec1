#pragma once

#include "analysis/Excursions.h"
#include "analysis/Gaps.h"
#include "analysis/MinuteSpan.h"
#include "card/RangeMask.h"

#include <QString>

#include <optional>
#include <vector>

namespace th {

class MinuteReadings;

// A lowest or highest reading and the minute it first occurred.
struct Extreme
{
    double value = 0;
    DeviceMinute at = 0;

    bool operator==(const Extreme &) const = default;
};

// Lowest, highest and mean reading of one quantity (°C or %); nothing where
// the period has no reading.
struct QuantityStatistics
{
    std::optional<Extreme> min;
    std::optional<Extreme> max;
    std::optional<double> mean;
};

// What an inspector asks of one sensor over a period. A reading of 0 counts
// in the extremes, the mean and the MKT, as in the logbook's means; it is
// never out of range.
struct PeriodStatistics
{
    MinuteSpan span;
    SensorSide sensor = SensorSide::Internal;
    qint64 minutes = 0;
    qint64 readings = 0;
    QuantityStatistics temperature;
    QuantityStatistics humidity;
    std::optional<double> mkt;
    // Readings out of range by the logbook's alarm rule.
    qint64 temperatureOutOfRange = 0;
    qint64 humidityOutOfRange = 0;
    std::vector<Excursion> excursions; // both quantities, in time order
    std::vector<Gap> gaps;

    // readings / minutes.
    double coverage() const { return minutes > 0 ? static_cast<double>(readings) / static_cast<double>(minutes) : 0.0; }
    const QuantityStatistics &of(RangeKind kind) const
    {
        return kind == RangeKind::Temperature ? temperature : humidity;
    }
    qint64 outOfRange(RangeKind kind) const
    {
        return kind == RangeKind::Temperature ? temperatureOutOfRange : humidityOutOfRange;
    }
};

// The statistics of one sensor over a span of minutes of a database file.
// FileError when the file cannot be read.
PeriodStatistics computeStatistics(const QString &dbFileName, SensorSide sensor, const MinuteSpan &span);
// The same figures from readings already loaded (a chart's); the part of the
// span outside them has no reading.
PeriodStatistics computeStatistics(const MinuteReadings &readings, SensorSide sensor, const MinuteSpan &span);

} // namespace th
