/*
 * Turns minute readings into what a chart asks for. The constructor builds, for each of the four
 * side and kind pairs, a MinMaxSummary over its values and presence and its limit segments, plus a
 * running count of present minutes. Each query clips its span to the period and turns minutes into
 * reading indexes; counts come from two running counts, extents from the curve's summary. columns
 * repeats this for each pixel column of a ColumnMap.
 */
#include "analysis/ChartSeries.h"

namespace th {

namespace {

constexpr SensorSide kSides[] = {SensorSide::Internal, SensorSide::External};
constexpr RangeKind kKinds[] = {RangeKind::Temperature, RangeKind::Humidity};

} // namespace

ChartSeries::ChartSeries(MinuteReadings readings)
    : m_readings(std::move(readings))
{
    for (SensorSide side : kSides) {
        for (RangeKind kind : kKinds) {
            m_summaries[curve(side, kind)] = MinMaxSummary(m_readings.values(side, kind), m_readings.presence());
            m_limits[curve(side, kind)] = limitSegments(m_readings, side, kind);
        }
    }
    // One entry more than there are readings, so an index at the period's end still has a count;
    // presence 1, 0, 1 gives 0, 1, 1, 2.
    m_countBefore.resize(static_cast<std::size_t>(m_readings.size() + 1));
    std::int32_t count = 0;
    for (std::int64_t i = 0; i < m_readings.size(); ++i) {
        m_countBefore[static_cast<std::size_t>(i)] = count;
        count += m_readings.present(i) ? 1 : 0;
    }
    m_countBefore.back() = count;
}

ChartSeries ChartSeries::load(const QString &dbFileName, MinuteSpan period)
{
    return ChartSeries(MinuteReadings::read(dbFileName, period));
}

std::int64_t ChartSeries::readingCount(MinuteSpan span) const
{
    const MinuteSpan s = span.intersected(period());
    if (s.isEmpty())
        return 0;
    // Readings in [first, end) are the count before end minus the count before first.
    return m_countBefore[static_cast<std::size_t>(m_readings.indexOf(s.end))]
           - m_countBefore[static_cast<std::size_t>(m_readings.indexOf(s.first))];
}

ValueExtent ChartSeries::extent(SensorSide side, RangeKind kind, MinuteSpan span) const
{
    const MinuteSpan s = span.intersected(period());
    return m_summaries[curve(side, kind)].extent(m_readings.indexOf(s.first), m_readings.indexOf(s.end));
}

std::vector<ColumnExtent> ChartSeries::columns(SensorSide side, RangeKind kind, const ColumnMap &map) const
{
    std::vector<ColumnExtent> columns(static_cast<std::size_t>(map.width()));
    const MinMaxSummary &summary = m_summaries[curve(side, kind)];
    const std::vector<std::int16_t> &values = m_readings.values(side, kind);
    const auto presentAt = [this](std::int64_t i) { return i >= 0 && i < m_readings.size() && m_readings.present(i); };
    for (int c = 0; c < map.width(); ++c) {
        const MinuteSpan minutes = map.minutesOf(c).intersected(period());
        ColumnExtent &column = columns[static_cast<std::size_t>(c)];
        if (minutes.isEmpty())
            continue;
        const std::int64_t first = m_readings.indexOf(minutes.first);
        const std::int64_t end = m_readings.indexOf(minutes.end);
        column.extent = summary.extent(first, end);
        column.missing = readingCount(minutes) < minutes.minutes();
        // Joins only when another column follows and both this column's last minute and the next
        // one's first have readings; presentAt guards the indexes, since end can fall outside the
        // readings.
        if (c + 1 < map.width() && presentAt(end - 1) && presentAt(end)) {
            column.joinsNext = true;
            column.last = values[static_cast<std::size_t>(end - 1)];
            column.nextFirst = values[static_cast<std::size_t>(end)];
        }
    }
    return columns;
}

std::size_t ChartSeries::bytesHeld() const
{
    // Capacities rather than sizes, so the total covers what the vectors have allocated.
    std::size_t bytes = m_readings.bytesHeld() + m_countBefore.capacity() * sizeof(std::int32_t);
    for (const MinMaxSummary &s : m_summaries)
        bytes += s.bytesHeld();
    for (const std::vector<LimitSegment> &l : m_limits)
        bytes += l.capacity() * sizeof(LimitSegment);
    return bytes;
}

} // namespace th
