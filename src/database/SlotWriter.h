#pragma once

#include "database/MinuteRecord.h"
#include "database/PositionalWriter.h"
#include "database/SkippedReadings.h"

#include <span>

namespace th {

// Puts minute records into their slots. Records of consecutive minutes that
// follow one another in the list go out in one write, so a day of readings
// costs one write instead of 1440; the bytes that end up in the file are
// those of writing the records one by one in list order (a later record for
// the same minute wins).
class SlotWriter
{
public:
    // Writes every record whose minute lies from productionMinute to
    // lastAccepted (both included); others have no slot or are refused and
    // are left out, as are empty records. Gives the number of records written;
    // those left out are added to skipped, when given.
    static int write(PositionalWriter &out, std::span<const MinuteRecord> records, DeviceMinute productionMinute,
                     DeviceMinute lastAccepted, SkippedReadings *skipped = nullptr);
    // The same for records already encoded one after another in encoded
    // (MinuteRecord::encodeAll), whose bytes are written as they are.
    static int write(PositionalWriter &out, std::span<const MinuteRecord> records, const QByteArray &encoded,
                     DeviceMinute productionMinute, DeviceMinute lastAccepted, SkippedReadings *skipped = nullptr);
};

} // namespace th
