/*
 * Builds a MinuteReadings by zero-filling one entry a minute for the span, then putting each
 * reading into its entry, from a database walk or from a list of records; record() rebuilds a
 * minute record from the arrays, and bytesHeld sums their capacities.
 */
#include "analysis/MinuteReadings.h"

#include "analysis/PeriodReadings.h"

namespace th {

namespace {

constexpr RangeKind kKinds[] = {RangeKind::Temperature, RangeKind::Humidity};
constexpr SensorSide kSides[] = {SensorSide::Internal, SensorSide::External};

} // namespace

MinuteReadings::MinuteReadings(MinuteSpan span)
    : m_span(span)
{
    const auto n = static_cast<std::size_t>(span.minutes());
    m_present.assign(n, 0);
    m_checking.assign(n, 0);
    m_ranges.assign(n, 0);
    for (std::vector<std::int16_t> &v : m_values)
        v.assign(n, 0);
}

MinuteReadings MinuteReadings::read(const QString &dbFileName, MinuteSpan span)
{
    MinuteReadings readings(span);
    walkReadings(dbFileName, span, [&readings](DeviceMinute minute, const MinuteRecord *record) {
        // walkReadings visits only minutes inside the span and may stop at the end of the file, so
        // later entries stay absent.
        if (record)
            readings.put(readings.indexOf(minute), *record);
    });
    return readings;
}

MinuteReadings MinuteReadings::fromRecords(MinuteSpan span, std::span<const MinuteRecord> records)
{
    MinuteReadings readings(span);
    for (const MinuteRecord &r : records) {
        // A record outside the span would index past the arrays, so it is dropped; an empty record
        // leaves its entry absent.
        if (!r.isEmpty() && span.contains(r.minute))
            readings.put(readings.indexOf(r.minute), r);
    }
    return readings;
}

void MinuteReadings::put(std::int64_t i, const MinuteRecord &record)
{
    const auto at = static_cast<std::size_t>(i);
    m_present[at] = 1;
    m_checking[at] = record.rangeChecking;
    m_ranges[at] = record.rangeWord;
    for (SensorSide side : kSides) {
        for (RangeKind kind : kKinds)
            m_values[slot(side, kind)][at] = record.reading(side, kind);
    }
}

MinuteRecord MinuteReadings::record(std::int64_t i) const
{
    const auto at = static_cast<std::size_t>(i);
    MinuteRecord r;
    r.minute = minuteAt(i);
    r.rangeWord = m_ranges[at];
    r.T_Int = m_values[slot(SensorSide::Internal, RangeKind::Temperature)][at];
    r.Rh_int = m_values[slot(SensorSide::Internal, RangeKind::Humidity)][at];
    r.T_ext = m_values[slot(SensorSide::External, RangeKind::Temperature)][at];
    r.Rh_ext = m_values[slot(SensorSide::External, RangeKind::Humidity)][at];
    r.rangeChecking = m_checking[at];
    return r;
}

std::size_t MinuteReadings::bytesHeld() const
{
    // Presence and checking flags take one byte an entry, range words two.
    std::size_t bytes = m_present.capacity() + m_checking.capacity() + m_ranges.capacity() * sizeof(std::uint16_t);
    for (const std::vector<std::int16_t> &v : m_values)
        bytes += v.capacity() * sizeof(std::int16_t);
    return bytes;
}

} // namespace th
