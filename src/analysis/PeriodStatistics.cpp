#include "analysis/PeriodStatistics.h"

#include "analysis/Mkt.h"
#include "analysis/PeriodReadings.h"
#include "database/ReadingRange.h"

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
        const int tenths = sensorReading(record, sensor, m_kind);
        if (m_count == 0 || tenths < m_min.tenths)
            m_min = {tenths, minute};
        if (m_count == 0 || tenths > m_max.tenths)
            m_max = {tenths, minute};
        m_sum += tenths;
        ++m_count;
        if (const int excess = alarmExcess(record, sensor, m_kind); excess > 0) {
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

} // namespace

PeriodStatistics computeStatistics(const QString &dbFileName, SensorSide sensor, const MinuteSpan &span)
{
    PeriodStatistics result;
    result.span = span;
    result.sensor = sensor;
    result.minutes = span.minutes();

    QuantityAccumulator temperature(RangeKind::Temperature);
    QuantityAccumulator humidity(RangeKind::Humidity);
    Mkt mkt;
    GapRuns gaps;
    walkReadings(dbFileName, span, [&](DeviceMinute minute, const MinuteRecord *record) {
        if (!record) {
            temperature.noReading();
            humidity.noReading();
            return;
        }
        ++result.readings;
        gaps.reading(minute);
        temperature.add(minute, *record, sensor);
        humidity.add(minute, *record, sensor);
        mkt.add(sensorReading(*record, sensor, RangeKind::Temperature) / kTenths);
    });

    result.temperature = temperature.statistics();
    result.humidity = humidity.statistics();
    result.mkt = mkt.value();
    result.temperatureOutOfRange = temperature.outOfRange();
    result.humidityOutOfRange = humidity.outOfRange();
    result.excursions = mergeExcursions(temperature.excursions(), humidity.excursions());
    result.gaps = gaps.finish();
    return result;
}

} // namespace th
