/*
 * Writes minute records into their fixed slots of a database file. Each run of consecutive minutes
 * goes out as one positional write of bytes that are already encoded. The span-only overload
 * encodes the whole list with encodeAll first and then hands over to the overload that takes
 * encoded bytes.
 */
#include "database/SlotWriter.h"

#include "database/DbFileLayout.h"

namespace th {

int SlotWriter::write(PositionalWriter &out, std::span<const MinuteRecord> records, DeviceMinute productionMinute,
                      DeviceMinute lastAccepted, SkippedReadings *skipped)
{
    return write(out, records, MinuteRecord::encodeAll(records), productionMinute, lastAccepted, skipped);
}

int SlotWriter::write(PositionalWriter &out, std::span<const MinuteRecord> records, const QByteArray &encoded,
                      DeviceMinute productionMinute, DeviceMinute lastAccepted, SkippedReadings *skipped)
{
    const auto accepted = [&](const MinuteRecord &r) {
        return !r.isEmpty() && r.minute >= productionMinute && r.minute <= lastAccepted;
    };
    int written = 0;
    std::size_t i = 0;
    while (i < records.size()) {
        if (!accepted(records[i])) {
            // A refused record whose minute is past lastAccepted counts as afterLimit. Every other
            // refused record counts as beforeProduction, and that includes an empty record.
            if (skipped && records[i].minute > lastAccepted)
                ++skipped->afterLimit;
            else if (skipped)
                ++skipped->beforeProduction;
            ++i;
            continue;
        }
        // A record one minute after an accepted one is neither empty nor before
        // the production minute: only the upper limit is left to check.
        std::size_t end = i + 1;
        // A run stops at a gap, at a repeated or earlier minute, or at the limit. For example,
        // minutes 100, 101, 101 give the runs [100, 101] and [101], so the later record for 101 is
        // written last and wins.
        while (end < records.size() && records[end].minute == records[end - 1].minute + 1
               && records[end].minute <= lastAccepted) {
            ++end;
        }
        // The run's bytes start at index i times kSize in encoded, because encoded holds the
        // records one after another in list order.
        out.writeAt(dbfile::slotOffset(records[i].minute, productionMinute),
                    encoded.constData() + static_cast<qsizetype>(i) * MinuteRecord::kSize,
                    static_cast<qint64>(end - i) * MinuteRecord::kSize);
        written += static_cast<int>(end - i);
        i = end;
    }
    return written;
}

} // namespace th
