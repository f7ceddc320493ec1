#pragma once

#include "card/RangeMask.h"
#include "common/TimeBase.h"

#include <optional>
#include <vector>

namespace th {

// A maximal run of consecutive minutes whose readings of one quantity are all
// out of range.
struct Excursion
{
    RangeKind quantity = RangeKind::Temperature;
    DeviceMinute first = 0;
    DeviceMinute last = 0;
    // The reading farthest outside the limit it crossed (°C or %), and its
    // minute; the first such reading when several lie equally far.
    double peak = 0;
    DeviceMinute peakAt = 0;

    qint64 minutes() const { return qint64(last) - first + 1; }

    bool operator==(const Excursion &) const = default;
};

// Collects the excursions of one quantity minute by minute. Each reading is
// measured against the limit of its own range, so a run in which the range
// changes may cross both limits: its peak is then the reading farthest
// beyond whichever limit it crossed.
class ExcursionRuns
{
public:
    explicit ExcursionRuns(RangeKind quantity)
        : m_quantity(quantity)
    {
    }

    // A reading out of range by `excess` tenths beyond its limit.
    void outside(DeviceMinute minute, int tenths, int excess);
    // A reading within range, or a minute without a reading: the run ends.
    void within();
    // Ends the last run and gives the runs in time order.
    std::vector<Excursion> finish();

private:
    RangeKind m_quantity;
    std::optional<Excursion> m_run;
    int m_peakExcess = 0;
    std::vector<Excursion> m_runs;
};

// The excursions of both quantities in time order; temperature first when
// two start in the same minute.
std::vector<Excursion> mergeExcursions(std::vector<Excursion> temperature, const std::vector<Excursion> &humidity);

} // namespace th
