#pragma once

#include "database/BlockRecordStream.h"

#include <limits>
#include <vector>

namespace th::test {

// The block record stream of one block gathered from its pieces, with what
// one pass over it counts.
struct CollectedStream
{
    std::vector<MinuteRecord> records;
    DeviceMinute maxMinute = 0;
    SkippedReadings skipped;
    qint64 byteLength = 0;
};

inline CollectedStream collectStream(const QString &cardFile, qint64 headerSector, DeviceMinute production,
                                     DeviceMinute lastAccepted = std::numeric_limits<DeviceMinute>::max())
{
    BlockRecordStream stream(cardFile, headerSector, production, lastAccepted);
    CollectedStream out;
    for (std::span<const MinuteRecord> piece = stream.next(); !piece.empty(); piece = stream.next())
        out.records.insert(out.records.end(), piece.begin(), piece.end());
    out.maxMinute = stream.maxMinute();
    out.skipped = stream.skipped();
    out.byteLength = stream.byteLength();
    return out;
}

} // namespace th::test
