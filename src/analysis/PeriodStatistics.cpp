/*
 * Works out one sensor's statistics over a span: PeriodCount takes the minutes in time order, from
 * a database walk or from readings in memory, and passes each reading to a temperature
 * accumulator, a humidity accumulator, the MKT and the gap runs; a minute without a reading only
 * ends the open excursions.
 */
#include "analysis/PeriodStatistics.h"

#include "analysis/MinuteReadings.h"
#include "analysis/Mkt.h"
#include "analysis/PeriodReadings.h"
#include "database/MinuteRecord.h"

namespace th {

namespace {

constexpr double kTenths = 10.0;

// Sums one quantity's readings in tenths, so the mean is exact.
class QuantityAccumulator
{
public:
    explicit QuantityAccumulator(RangeKind kind)
        : m_kind(kind)
        , m_runs(kind)
    {
    }

    void add(DeviceMinute minute, const MinuteRecord &record, SensorSide sensor)
    {
        const int tenths = record.reading(sensor, m_kind);
        // The first reading sets both extremes; strict comparisons keep the earliest minute of a
        // repeated minimum or maximum.
        if (m_count == 0 || tenths < m_min.tenths)
            m_min = {tenths, minute};
        if (m_count == 0 || tenths > m_max.tenths)
            m_max = {tenths, minute};
        m_sum += tenths;
        ++m_count;
        // A reading not beyond its limit ends the open excursion, just as a missing reading does.
        if (const int excess = record.alarmExcess(sensor, m_kind); excess > 0) {
            ++m_outOfRange;
            m_runs.outside(minute, tenths, excess);
        } else {
            m_runs.within();
        }
    }

    void noReading() { m_runs.within(); }

    QuantityStatistics statistics() const
    {
        QuantityStatistics s;
        if (m_count > 0) {
            s.min = Extreme{m_min.tenths / kTenths, m_min.at};
            s.max = Extreme{m_max.tenths / kTenths, m_max.at};
            // The sum stays in integer tenths and is scaled once: readings 215, 216 and 216 give
            // 647 / 10 / 3 ≈ 21.57.
            s.mean = static_cast<double>(m_sum) / kTenths / static_cast<double>(m_count);
        }
        return s;
    }

    qint64 outOfRange() const { return m_outOfRange; }
    std::vector<Excursion> excursions() { return m_runs.finish(); }

private:
    struct TenthsAt
    {
        int tenths = 0;
        DeviceMinute at = 0;
    };

    RangeKind m_kind;
    TenthsAt m_min;
    TenthsAt m_max;
    qint64 m_sum = 0;
    qint64 m_count = 0;
    qint64 m_outOfRange = 0;
    ExcursionRuns m_runs;
};

// Counts the statistics minute by minute, whichever way the minutes are walked.
class PeriodCount
{
public:
    PeriodCount(SensorSide sensor, const MinuteSpan &span)
        : m_temperature(RangeKind::Temperature)
        , m_humidity(RangeKind::Humidity)
    {
        m_result.span = span;
        m_result.sensor = sensor;
        m_result.minutes = span.minutes();
    }

    // A minute of the span in time order and its reading; null for a minute without one.
    void minute(DeviceMinute minute, const MinuteRecord *record)
    {
        if (!record) {
            m_temperature.noReading();
            m_humidity.noReading();
            return;
        }
        const SensorSide sensor = m_result.sensor;
        ++m_result.readings;
        // Only minutes with a reading reach the gap runs; the minutes without one show up as a
        // jump in minute numbers.
        m_gaps.reading(minute);
        m_temperature.add(minute, *record, sensor);
        m_humidity.add(minute, *record, sensor);
        m_mkt.add(record->reading(sensor, RangeKind::Temperature) / kTenths);
    }

    PeriodStatistics finish()
    {
        m_result.temperature = m_temperature.statistics();
        m_result.humidity = m_humidity.statistics();
        m_result.mkt = m_mkt.value();
        m_result.temperatureOutOfRange = m_temperature.outOfRange();
        m_result.humidityOutOfRange = m_humidity.outOfRange();
        // This ends the open runs and moves the lists out, so finish belongs after the last minute
        // and is called only once.
        m_result.excursions = mergeExcursions(m_temperature.excursions(), m_humidity.excursions());
        m_result.gaps = m_gaps.finish();
        return std::move(m_result);
    }

private:
    PeriodStatistics m_result;
    QuantityAccumulator m_temperature;
    QuantityAccumulator m_humidity;
    Mkt m_mkt;
    GapRuns m_gaps;
};

} // namespace

// minutes counts the whole span while readings counts only what the walk found, so the two differ
// when the file starts after the span begins or ends before it does.
PeriodStatistics computeStatistics(const QString &dbFileName, SensorSide sensor, const MinuteSpan &span)
{
    PeriodCount count(sensor, span);
    walkReadings(dbFileName, span,
                 [&count](DeviceMinute minute, const MinuteRecord *record) { count.minute(minute, record); });
    return count.finish();
}

// Same count over readings already in memory; minutes of the span outside them are not visited.
PeriodStatistics computeStatistics(const MinuteReadings &readings, SensorSide sensor, const MinuteSpan &span)
{
    PeriodCount count(sensor, span);
    readings.walk(span, [&count](DeviceMinute minute, const MinuteRecord *record) { count.minute(minute, record); });
    return count.finish();
}

} // namespace th
