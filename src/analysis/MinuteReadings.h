#pragma once

#include "analysis/MinuteSpan.h"
#include "card/RangeMask.h"
#include "database/MinuteRecord.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace th {

// The readings of both sensors for every minute of a span, one entry a
// minute. A minute is absent when its slot is empty, lies before the
// production day or past the end of the file.
class MinuteReadings
{
public:
    MinuteReadings() = default;

    // Reads the span's slots from a database file; FileError when it cannot be read.
    static MinuteReadings read(const QString &dbFileName, MinuteSpan span);
    // Each non-empty record goes to the entry of its minute; records outside the span are left out.
    static MinuteReadings fromRecords(MinuteSpan span, std::span<const MinuteRecord> records);

    MinuteSpan span() const { return m_span; }
    // Entries are indexed from the span's first minute.
    std::int64_t size() const { return static_cast<std::int64_t>(m_present.size()); }
    std::int64_t indexOf(DeviceMinute minute) const { return std::int64_t(minute) - m_span.first; }
    DeviceMinute minuteAt(std::int64_t index) const { return m_span.first + static_cast<DeviceMinute>(index); }

    bool present(std::int64_t i) const { return m_present[static_cast<std::size_t>(i)] != 0; }
    // The range checking bit of the reading.
    bool checked(std::int64_t i) const { return m_checked[static_cast<std::size_t>(i)] != 0; }
    // Tenths of a degree or of a percent.
    std::int16_t value(SensorSide side, RangeKind kind, std::int64_t i) const
    {
        return values(side, kind)[static_cast<std::size_t>(i)];
    }
    int mask(SensorSide side, RangeKind kind, std::int64_t i) const
    {
        return rangeMask(m_ranges[static_cast<std::size_t>(i)], side, kind);
    }
    // The logbook's alarm for one reading: range checking on, a range set and
    // the value outside it (a value of 0 is never out of range).
    bool outOfRange(SensorSide side, RangeKind kind, std::int64_t i) const;

    // Non-zero where a minute has a reading.
    const std::vector<std::uint8_t> &presence() const { return m_present; }
    const std::vector<std::int16_t> &values(SensorSide side, RangeKind kind) const
    {
        return m_values[slot(side, kind)];
    }

    // Bytes of memory the entries take.
    std::size_t bytesHeld() const;

private:
    explicit MinuteReadings(MinuteSpan span);
    void put(std::int64_t i, const MinuteRecord &record);
    static std::size_t slot(SensorSide side, RangeKind kind)
    {
        return (side == SensorSide::Internal ? 0 : 2) + (kind == RangeKind::Temperature ? 0 : 1);
    }

    MinuteSpan m_span;
    std::vector<std::uint8_t> m_present;
    std::vector<std::uint8_t> m_checked;
    std::vector<std::uint16_t> m_ranges;
    std::array<std::vector<std::int16_t>, 4> m_values;
};

} // namespace th
