#pragma once

#include "common/TimeBase.h"
#include "database/MinuteRecord.h"

#include <QString>

#include <vector>

namespace th {

// The minute records built from one card block, in card order: the block
// record stream that goes into the slots and, unchanged, into the transfer copy.
struct BlockRecords
{
    std::vector<MinuteRecord> records;
    // Highest minute of any reading of the block, also of those left out of
    // the stream for coming before the production minute; 0 without readings.
    DeviceMinute maxMinute = 0;

    std::size_t nRec() const { return records.size(); }
    // Length of the stream in bytes, as the closing memo line reports it.
    qint64 byteLength() const { return static_cast<qint64>(records.size()) * MinuteRecord::kSize; }
};

// Reads the data sectors of the block whose header lies at headerSector (the
// header's block length minus one, at least one) and turns its readings into
// records. A reading takes the minute of the latest time or range setting plus
// the readings since; readings before the block's first setting have no
// minute and are skipped. Readings before productionMinute count for
// maxMinute only. FileError when the file cannot be read or ends inside the block.
BlockRecords buildHDFile(const QString &cardFileName, qint64 headerSector, DeviceMinute productionMinute);

} // namespace th
