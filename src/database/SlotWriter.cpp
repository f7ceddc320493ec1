#include "database/SlotWriter.h"

#include "database/DbFileLayout.h"

namespace th {

int SlotWriter::write(PositionalWriter &out, std::span<const MinuteRecord> records,
                      DeviceMinute productionMinute, DeviceMinute lastAccepted, SkippedReadings *skipped)
{
    const auto accepted = [&](const MinuteRecord &r) {
        return !r.isEmpty() && r.minute >= productionMinute && r.minute <= lastAccepted;
    };
    int written = 0;
    QByteArray run;
    std::size_t i = 0;
    while (i < records.size()) {
        if (!accepted(records[i])) {
            if (skipped && records[i].minute > lastAccepted)
                ++skipped->afterLimit;
            else if (skipped)
                ++skipped->beforeProduction;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < records.size() && accepted(records[end])
               && records[end].minute == records[end - 1].minute + 1) {
            ++end;
        }
        run = MinuteRecord::encodeAll(records.subspan(i, end - i));
        out.writeAt(dbfile::slotOffset(records[i].minute, productionMinute), run.constData(), run.size());
        written += static_cast<int>(end - i);
        i = end;
    }
    return written;
}

} // namespace th
