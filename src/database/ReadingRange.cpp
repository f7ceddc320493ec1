/*
 * Checks whether one reading lies outside the range its mask selects, and by how much in tenths.
 * alarmExcess picks the sensor's reading and mask from a minute record and hands them to
 * rangeExcess, but only while bit 0 of the record's range flag is set.
 */
#include "database/ReadingRange.h"

namespace th {

namespace {

constexpr int kTenths = 10;

} // namespace

int rangeExcess(RangeKind kind, int tenths, int mask)
{
    if (tenths == 0 || mask == 0)
        return 0;
    const RangeBounds bounds = mask2bounds(kind, mask);
    // Bounds are compared at ten times their value. For example, upper 25 gives a limit of 250, so
    // a reading of 253 returns 3 and a reading of exactly 250 returns 0.
    if (tenths > kTenths * bounds.upper)
        return tenths - kTenths * bounds.upper;
    if (tenths < kTenths * bounds.lower)
        return kTenths * bounds.lower - tenths;
    return 0;
}

int sensorReading(const MinuteRecord &record, SensorSide side, RangeKind kind)
{
    if (side == SensorSide::Internal)
        return kind == RangeKind::Temperature ? record.T_Int : record.Rh_int;
    return kind == RangeKind::Temperature ? record.T_ext : record.Rh_ext;
}

int alarmExcess(const MinuteRecord &record, SensorSide side, RangeKind kind)
{
    if (!rangeCheckingOn(record))
        return 0;
    return rangeExcess(kind, sensorReading(record, side, kind), rangeMask(record.rangeWord, side, kind));
}

} // namespace th
