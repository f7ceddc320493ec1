#pragma once

#include "analysis/ColumnMap.h"
#include "analysis/LimitSegments.h"
#include "analysis/MinMaxSummary.h"
#include "analysis/MinuteReadings.h"

#include <array>
#include <vector>

namespace th {

// What one pixel column of a curve shows: the extent of its readings and,
// when its last minute and the next column's first minute both have one, the
// two readings that join the columns. A column without readings shows nothing
// and joins nothing, so a gap breaks the curve.
struct ColumnExtent
{
    ValueExtent extent;
    // Not every minute of the column has a reading.
    bool missing = false;
    bool joinsNext = false;
    std::int16_t last = 0;
    std::int16_t nextFirst = 0;
};

// A period's minute readings made ready for a chart: the readings, a min/max
// summary of each of the four curves (two sensors, temperature and humidity),
// a running count of readings and each curve's limit segments. Built once when
// the chart opens; every frame then costs the same at any zoom.
class ChartSeries
{
public:
    ChartSeries() = default;
    explicit ChartSeries(MinuteReadings readings);
    // Reads the period from a database file; FileError when it cannot be read.
    static ChartSeries load(const QString &dbFileName, MinuteSpan period);

    ChartSeries(ChartSeries &&) = default;
    ChartSeries &operator=(ChartSeries &&) = default;
    // The summaries point into the readings: never copied apart.
    ChartSeries(const ChartSeries &) = delete;
    ChartSeries &operator=(const ChartSeries &) = delete;

    const MinuteReadings &readings() const { return m_readings; }
    MinuteSpan period() const { return m_readings.span(); }

    // Number of minutes with a reading in a span of the period.
    std::int64_t readingCount(MinuteSpan span) const;
    // The extent of one curve over a span of the period.
    ValueExtent extent(SensorSide side, RangeKind kind, MinuteSpan span) const;
    // One curve column by column.
    std::vector<ColumnExtent> columns(SensorSide side, RangeKind kind, const ColumnMap &map) const;
    const std::vector<LimitSegment> &limits(SensorSide side, RangeKind kind) const
    {
        return m_limits[curve(side, kind)];
    }

    std::size_t bytesHeld() const;

private:
    static std::size_t curve(SensorSide side, RangeKind kind)
    {
        return (side == SensorSide::Internal ? 0 : 2) + (kind == RangeKind::Temperature ? 0 : 1);
    }

    MinuteReadings m_readings;
    std::array<MinMaxSummary, 4> m_summaries;
    std::array<std::vector<LimitSegment>, 4> m_limits;
    // Entry i: the number of readings before minute i of the period.
    std::vector<std::int32_t> m_countBefore;
};

} // namespace th
