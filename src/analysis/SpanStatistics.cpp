/*
 * Counts one sensor's figures over a span of loaded readings in a single pass, minute by minute.
 * Each present minute updates a QuantityCount per quantity: its sum, count, extremes and the
 * excursion now running. A minute without a reading closes both running excursions. After the
 * loop, runs still open are closed, tenths become °C or %, and the excursions are sorted by their
 * first minute. Only the part of the span inside the readings is walked, so the rest counts in
 * minutes but never in readings.
 */
#include "analysis/SpanStatistics.h"

#include <algorithm>

namespace th {

namespace {

constexpr double kTenths = 10.0;
constexpr int kTenthsPerUnit = 10;
// The order matches the counts array: index 0 is temperature and index 1 is humidity.
constexpr RangeKind kKinds[] = {RangeKind::Temperature, RangeKind::Humidity};

// Sums of one quantity and the excursion that is running.
struct QuantityCount
{
    std::int64_t sum = 0;
    std::int64_t count = 0;
    // The starting 0s are never reported, because the first reading (count 0) always replaces min
    // and max.
    std::int16_t min = 0;
    std::int16_t max = 0;
    DeviceMinute minAt = 0;
    DeviceMinute maxAt = 0;
    int outOfRange = 0;
    std::optional<SpanExcursion> running;
    // Reset to -1 whenever a run closes, so the first reading of the next run with a distance of 0
    // or more sets its peak.
    int peakDistance = -1;
};

// How far a reading lies outside its limits, in tenths.
int distanceOutside(RangeKind kind, int mask, int tenths)
{
    // Bounds are whole units and readings are tenths, so the bounds are scaled by 10. With lower
    // 2, upper 8 and a reading of 85: max(85 - 80, 20 - 85) = 5; a reading inside the limits gives
    // a negative distance.
    const RangeBounds b = mask2bounds(kind, mask);
    return std::max(tenths - b.upper * kTenthsPerUnit, b.lower * kTenthsPerUnit - tenths);
}

// Appends the open run, if any, and clears it; with no run open it only resets the peak distance.
void closeExcursion(QuantityCount &q, std::vector<SpanExcursion> &excursions)
{
    if (q.running)
        excursions.push_back(*q.running);
    q.running.reset();
    q.peakDistance = -1;
}

} // namespace

SpanStatistics countSpanStatistics(const MinuteReadings &readings, SensorSide side, MinuteSpan span)
{
    SpanStatistics s;
    s.span = span;
    s.minutes = span.length();
    const MinuteSpan within = span.intersected(readings.span());
    QuantityCount counts[2];
    for (std::int64_t i = readings.indexOf(within.first); i < readings.indexOf(within.end); ++i) {
        // An excursion needs consecutive minutes, so a gap ends the runs of both quantities.
        if (!readings.present(i)) {
            for (QuantityCount &q : counts)
                closeExcursion(q, s.excursions);
            continue;
        }
        ++s.readings;
        const DeviceMinute minute = readings.minuteAt(i);
        for (RangeKind kind : kKinds) {
            QuantityCount &q = counts[kind == RangeKind::Temperature ? 0 : 1];
            const std::int16_t v = readings.value(side, kind, i);
            // The strict comparison keeps the first minute of a tied minimum; the same holds for
            // the maximum below.
            if (q.count == 0 || v < q.min) {
                q.min = v;
                q.minAt = minute;
            }
            if (q.count == 0 || v > q.max) {
                q.max = v;
                q.maxAt = minute;
            }
            q.sum += v;
            ++q.count;
            // A reading in range ends the run of this quantity only; the other quantity's run goes
            // on.
            if (!readings.outOfRange(side, kind, i)) {
                closeExcursion(q, s.excursions);
                continue;
            }
            ++q.outOfRange;
            if (!q.running)
                q.running = SpanExcursion{side, kind, minute, minute, 0, 0};
            q.running->last = minute;
            ++q.running->minutes;
            const int distance = distanceOutside(kind, readings.mask(side, kind, i), v);
            // Strict, so among readings equally far outside, the earliest stays the peak.
            if (distance > q.peakDistance) {
                q.peakDistance = distance;
                // Stored in units: a peak reading of 85 tenths becomes 8.5.
                q.running->peak = v / kTenths;
            }
        }
    }
    for (RangeKind kind : kKinds) {
        QuantityCount &q = counts[kind == RangeKind::Temperature ? 0 : 1];
        // Closes runs that were still open at the last walked minute.
        closeExcursion(q, s.excursions);
        QuantityStatistics &out = kind == RangeKind::Temperature ? s.temperature : s.humidity;
        // Set even when the quantity had no reading, leaving it 0 while min, max and mean stay
        // empty.
        out.outOfRangeMinutes = q.outOfRange;
        if (q.count == 0)
            continue;
        out.min = q.min / kTenths;
        out.max = q.max / kTenths;
        out.minAt = q.minAt;
        out.maxAt = q.maxAt;
        // Two readings of 245 and 255 tenths: 500 / 10 / 2 = 25.0.
        out.mean = static_cast<double>(q.sum) / kTenths / static_cast<double>(q.count);
    }
    // Runs are appended when they close, so a long temperature run can land after a later, shorter
    // humidity run. Sorting restores start order, and the stable sort keeps runs that start in the
    // same minute in the order they closed.
    std::stable_sort(s.excursions.begin(), s.excursions.end(),
                     [](const SpanExcursion &a, const SpanExcursion &b) { return a.first < b.first; });
    return s;
}

} // namespace th
