#pragma once

#include "analysis/MinuteReadings.h"

#include <vector>

namespace th {

// The range limits in force over a run of minutes, in whole degrees or percent.
struct LimitSegment
{
    MinuteSpan span;
    RangeBounds bounds;

    bool operator==(const LimitSegment &) const = default;
};

// One sensor's limits of one quantity as maximal runs of minutes with readings
// under the same bounds, in time order: a change of range starts a new
// segment, and a minute without a reading or without a range set has none.
std::vector<LimitSegment> limitSegments(const MinuteReadings &readings, SensorSide side, RangeKind kind);

} // namespace th
