/*
 * Splits one sensor's range limits over the readings into maximal runs of equal bounds; a minute
 * without a reading or with a zero mask closes the open run.
 */
#include "analysis/LimitSegments.h"

namespace th {

std::vector<LimitSegment> limitSegments(const MinuteReadings &readings, SensorSide side, RangeKind kind)
{
    std::vector<LimitSegment> segments;
    bool open = false;
    int openMask = 0;
    for (std::int64_t i = 0; i < readings.size(); ++i) {
        const int mask = readings.present(i) ? readings.mask(side, kind, i) : 0;
        if (mask == 0) {
            open = false;
            continue;
        }
        const DeviceMinute minute = readings.minuteAt(i);
        // Most minutes keep the mask of the minute before: no bounds to work out.
        if (open && mask == openMask) {
            segments.back().span.end = minute + 1;
            continue;
        }
        const RangeBounds bounds = mask2bounds(kind, mask);
        openMask = mask;
        // A changed mask whose bounds match the open segment extends it; openMask is still updated
        // so the next minute can take the cheap path.
        if (open && segments.back().bounds == bounds) {
            segments.back().span.end = minute + 1;
            continue;
        }
        segments.push_back({{minute, minute + 1}, bounds});
        open = true;
    }
    return segments;
}

} // namespace th
