#pragma once

#include "card/RangeMask.h"
#include "database/MinuteRecord.h"

// The range check of one reading, shared by every view that marks readings
// out of range (detailed table, logbook, statistics).
namespace th {

// How far a reading lies outside the range of its mask, in tenths beyond the
// limit it crosses; 0 when it is within. A reading of 0 means "no value" and
// a mask of 0 "no range": neither is ever outside. A reading equal to a limit
// is within.
int rangeExcess(RangeKind kind, int tenths, int mask);

inline bool isOutOfRange(RangeKind kind, int tenths, int mask)
{
    return rangeExcess(kind, tenths, mask) > 0;
}

// Whether range checking was on for the reading (bit 0 of its flag).
inline bool rangeCheckingOn(const MinuteRecord &record)
{
    return (record.rangeChecking & 0x01) != 0;
}

// One sensor's reading of one quantity, in tenths.
int sensorReading(const MinuteRecord &record, SensorSide side, RangeKind kind);

// The logbook's alarm for one reading: range checking on for it, and the
// reading outside the limits of its own mask. The excess as rangeExcess
// gives it; 0 when the reading raises no alarm.
int alarmExcess(const MinuteRecord &record, SensorSide side, RangeKind kind);

} // namespace th
