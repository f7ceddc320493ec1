#pragma once

#include "common/TimeBase.h"

#include <optional>
#include <vector>

namespace th {

// A maximal run of minutes without a reading between two readings.
struct Gap
{
    DeviceMinute first = 0;
    DeviceMinute last = 0;

    qint64 minutes() const { return qint64(last) - first + 1; }

    bool operator==(const Gap &) const = default;
};

// Collects the gaps between the readings of a period, given the minutes of
// the readings in time order. Minutes before the first reading and after the
// last one are no gap: the record has not begun or has not gone on yet.
class GapRuns
{
public:
    void reading(DeviceMinute minute)
    {
        if (m_previous && minute > *m_previous + 1)
            m_gaps.push_back({*m_previous + 1, minute - 1});
        m_previous = minute;
    }

    std::vector<Gap> finish() { return std::move(m_gaps); }

private:
    std::optional<DeviceMinute> m_previous;
    std::vector<Gap> m_gaps;
};

} // namespace th
