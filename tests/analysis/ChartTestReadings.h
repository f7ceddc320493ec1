#pragma once

// Minute readings of both sensors built by code, for the chart's tests.
#include "analysis/MinuteReadings.h"
#include "card/RangeMask.h"
#include "common/TimeBase.h"
#include "database/DbTestFile.h"
#include "database/MinuteRecord.h"

#include <cstdint>
#include <vector>

namespace th::test {

// 01.06.2024 00:00, day 3439 of the device clock; a constant, so that it
// needs no other file's statics when it is initialised.
constexpr DeviceMinute kChartStart = 3439 * kMinutesPerDay;
// Internal 15-25 °C and 40-60 %, external 2-8 °C and 30-50 %.
inline const std::uint16_t kChartRanges = rangeWord(4, 6, 1, 3);

// A reading in tenths; the external sensor reads 100 less than the internal one.
inline MinuteRecord chartReading(DeviceMinute minute, int t, int rh, std::uint16_t ranges = kChartRanges,
                                 bool checked = true)
{
    return sensorsReading(minute, ranges, t, rh, t - 100, rh - 100, checked);
}

// Steady readings (20.0 °C, 50.0 %) at every minute of [first, first + count).
inline std::vector<MinuteRecord> steadyReadings(DeviceMinute first, int count)
{
    std::vector<MinuteRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back(chartReading(first + static_cast<DeviceMinute>(i), 200, 500));
    return records;
}

inline MinuteSpan minutesFrom(DeviceMinute first, std::int64_t count)
{
    return {first, first + static_cast<DeviceMinute>(count)};
}

} // namespace th::test
