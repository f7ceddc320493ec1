// What the reports read from a device database file: the half-day means of a
// period and the minute series of a day's or a period's graphs, for days the
// input picks near the production day.
#include "FuzzInput.h"

#include "common/Errors.h"
#include "common/TimeBase.h"
#include "reports/GraphScale.h"
#include "reports/HalfDayMeans.h"
#include "reports/MinuteSeries.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The graphs' scales over a series, as the pages draw them.
void scaleSeries(const th::MinuteSeries &series)
{
    th::ValueRange range;
    th::findValueRange(range, series.t, series.present, series.size(), true);
    th::findValueRange(range, series.rh, series.present, series.size(), false);
    if (range.max < range.min)
        std::abort();
    (void)th::resampleSeries(series.t, series.size());
    (void)th::resamplePresence(series.present, series.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    th::fuzz::FuzzInput input(data, size);
    // The byte read as signed on purpose: -128..127 days either way.
    // NOLINTNEXTLINE(bugprone-signed-char-misuse)
    const int dayOffset = static_cast<std::int8_t>(input.byte());
    const int days = input.byte() % 4;
    const bool internalSensor = input.byte() & 1;
    const QString path = input.restAsFile();

    try {
        const th::DeviceMinute production = th::readProductionMinute(path);
        const QDate firstDay =
            th::dateOfDayNumber(th::kDeviceEpochDay + production / th::kMinutesPerDay).addDays(dayOffset);
        const QDate lastDay = firstDay.addDays(days);

        th::HalfDayTable table;
        th::computeHalfDayMeans(path, firstDay, lastDay, internalSensor, table);

        const th::DeviceMinute a = th::date2min(th::toDateTime(firstDay));
        const th::GraphReadings day = th::readDayReadings(path, a, internalSensor);
        if (day.series.size() > th::kMinutesPerDay)
            std::abort();
        scaleSeries(day.series);

        // The graphs clamp the period to the production minute before reading it.
        const th::DeviceMinute from = std::max(a, production);
        const th::DeviceMinute to = std::max(th::date2min(th::toDateTime(lastDay.addDays(1))), production);
        const th::GraphReadings period = th::readPeriodReadings(path, from, to, internalSensor);
        // Days before the device clock's first day have no minute (it wraps), so no size to expect there.
        if (from <= to && period.series.size() != static_cast<int>(to - from))
            std::abort();
        scaleSeries(period.series);
    } catch (const th::Error &) {
    }
    return 0;
}
