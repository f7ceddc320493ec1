#include "analysis/MinuteReadings.h"

#include "database/DbFileLayout.h"
#include "database/DbRecordReader.h"

#include <limits>
#include <optional>

namespace th {

namespace {

constexpr RangeKind kKinds[] = {RangeKind::Temperature, RangeKind::Humidity};
constexpr SensorSide kSides[] = {SensorSide::Internal, SensorSide::External};
constexpr std::uint8_t kRangeCheckingBit = 0x01;

// Slot offsets are 32-bit in the file format: minutes whose slot lies beyond
// that have no position in the file and read as absent.
DeviceMinute endOfAddressableSlots(DeviceMinute productionMinute)
{
    constexpr std::int64_t kSlots =
        (std::int64_t(std::numeric_limits<std::uint32_t>::max()) - dbfile::kHeaderSize) / dbfile::kRecordSize;
    const std::int64_t end = std::int64_t(productionMinute) + kSlots;
    return static_cast<DeviceMinute>(std::min<std::int64_t>(end, std::numeric_limits<DeviceMinute>::max()));
}

} // namespace

MinuteReadings::MinuteReadings(MinuteSpan span)
    : m_span(span)
{
    const auto n = static_cast<std::size_t>(span.length());
    m_present.assign(n, 0);
    m_checked.assign(n, 0);
    m_ranges.assign(n, 0);
    for (std::vector<std::int16_t> &v : m_values)
        v.assign(n, 0);
}

MinuteReadings MinuteReadings::read(const QString &dbFileName, MinuteSpan span)
{
    MinuteReadings readings(span);
    DbRecordReader reader(dbFileName);
    const MinuteSpan addressable{reader.productionMinute(), endOfAddressableSlots(reader.productionMinute())};
    const MinuteSpan stored = span.intersected(addressable);
    if (stored.isEmpty())
        return readings;
    reader.seekMinute(stored.first);
    for (DeviceMinute m = stored.first; m < stored.end; ++m) {
        const std::optional<MinuteRecord> record = reader.next();
        if (!record)
            break;
        if (!record->isEmpty())
            readings.put(readings.indexOf(m), *record);
    }
    return readings;
}

MinuteReadings MinuteReadings::fromRecords(MinuteSpan span, std::span<const MinuteRecord> records)
{
    MinuteReadings readings(span);
    for (const MinuteRecord &r : records) {
        if (!r.isEmpty() && span.contains(r.minute))
            readings.put(readings.indexOf(r.minute), r);
    }
    return readings;
}

void MinuteReadings::put(std::int64_t i, const MinuteRecord &record)
{
    const auto at = static_cast<std::size_t>(i);
    m_present[at] = 1;
    m_checked[at] = (record.rangeChecking & kRangeCheckingBit) ? 1 : 0;
    m_ranges[at] = record.rangeWord;
    for (SensorSide side : kSides) {
        for (RangeKind kind : kKinds)
            m_values[slot(side, kind)][at] = record.reading(side, kind);
    }
}

bool MinuteReadings::outOfRange(SensorSide side, RangeKind kind, std::int64_t i) const
{
    return present(i) && checked(i) && isOutOfRange(kind, mask(side, kind, i), value(side, kind, i));
}

std::size_t MinuteReadings::bytesHeld() const
{
    std::size_t bytes = m_present.capacity() + m_checked.capacity() + m_ranges.capacity() * sizeof(std::uint16_t);
    for (const std::vector<std::int16_t> &v : m_values)
        bytes += v.capacity() * sizeof(std::int16_t);
    return bytes;
}

} // namespace th
