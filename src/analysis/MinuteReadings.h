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

// The readings of both sensors for every minute of a span, held in arrays a
// chart can summarise, one entry a minute. A minute is absent when its slot
// holds no reading of it (see walkReadings), lies before the production day
// or past the end of the file.
class MinuteReadings
{
public:
    MinuteReadings() = default;

    // Reads the span's readings from a database file; FileError when it cannot be read.
    static MinuteReadings read(const QString &dbFileName, MinuteSpan span);
    // Each non-empty record goes to the entry of its minute; records outside the span are left out.
    static MinuteReadings fromRecords(MinuteSpan span, std::span<const MinuteRecord> records);

    MinuteSpan span() const { return m_span; }
    // Entries are indexed from the span's first minute.
    std::int64_t size() const { return static_cast<std::int64_t>(m_present.size()); }
    std::int64_t indexOf(DeviceMinute minute) const { return std::int64_t(minute) - m_span.first; }
    DeviceMinute minuteAt(std::int64_t index) const { return m_span.first + static_cast<DeviceMinute>(index); }

    bool present(std::int64_t i) const { return m_present[static_cast<std::size_t>(i)] != 0; }
    // Tenths of a degree or of a percent.
    std::int16_t value(SensorSide side, RangeKind kind, std::int64_t i) const
    {
        return values(side, kind)[static_cast<std::size_t>(i)];
    }
    int mask(SensorSide side, RangeKind kind, std::int64_t i) const
    {
        return rangeMask(m_ranges[static_cast<std::size_t>(i)], side, kind);
    }
    // The minute record of a present entry, as the file held it.
    MinuteRecord record(std::int64_t i) const;
    // The logbook's alarm for one reading (MinuteRecord::alarmExcess).
    bool outOfRange(SensorSide side, RangeKind kind, std::int64_t i) const
    {
        return present(i) && record(i).alarmExcess(side, kind) > 0;
    }

    // Visits the minutes of a span that lie within the readings, in time
    // order, as walkReadings does a file: visit(minute, record), where record
    // is null for a minute without a reading.
    template <class Visit>
    void walk(MinuteSpan span, Visit &&visit) const
    {
        const MinuteSpan within = span.intersected(m_span);
        for (std::int64_t i = indexOf(within.first); i < indexOf(within.end); ++i) {
            if (!present(i)) {
                visit(minuteAt(i), static_cast<const MinuteRecord *>(nullptr));
                continue;
            }
            const MinuteRecord r = record(i);
            visit(r.minute, &r);
        }
    }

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
    // The range checking flag of each reading.
    std::vector<std::uint8_t> m_checking;
    std::vector<std::uint16_t> m_ranges;
    std::array<std::vector<std::int16_t>, 4> m_values;
};

} // namespace th
