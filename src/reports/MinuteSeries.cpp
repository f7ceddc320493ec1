/*
 * Reads minute records from an instrument's database file into per-minute series for graphs, one
 * sensor side at a time. Both readers open a DbRecordReader, note the file's production minute,
 * seek to the first minute and then pull records in order with next(). Each record goes through
 * append, which grows every vector of the series together.
 */
#include "reports/MinuteSeries.h"

#include "card/RangeMask.h"
#include "database/DbRecordReader.h"

#include <optional>

namespace th {

namespace {

// Readings are stored in tenths, so a raw 235 becomes 23.5.
constexpr double kTenths = 10.0;

// The range word holds masks for both sensor sides; the chosen side's temperature and humidity
// masks become lower and upper bounds stored beside each reading. Each call adds exactly one
// element to every vector, which keeps size() right for all of them.
void append(MinuteSeries &s, const MinuteRecord &r, bool present, bool internalSensor)
{
    const std::uint16_t ranges = r.rangeWord;
    const SensorSide side = internalSensor ? SensorSide::Internal : SensorSide::External;
    const RangeBounds tBounds = mask2bounds(RangeKind::Temperature, rangeMask(ranges, side, RangeKind::Temperature));
    const RangeBounds rhBounds = mask2bounds(RangeKind::Humidity, rangeMask(ranges, side, RangeKind::Humidity));
    s.present.push_back(present);
    s.t.push_back(r.reading(side, RangeKind::Temperature) / kTenths);
    s.rh.push_back(r.reading(side, RangeKind::Humidity) / kTenths);
    s.tLower.push_back(tBounds.lower);
    s.tUpper.push_back(tBounds.upper);
    s.rhLower.push_back(rhBounds.lower);
    s.rhUpper.push_back(rhBounds.upper);
}

} // namespace

GraphReadings readDayReadings(const QString &dbFileName, DeviceMinute a, bool internalSensor)
{
    DbRecordReader reader(dbFileName);
    GraphReadings readings;
    readings.productionMinute = reader.productionMinute();
    reader.seekMinute(a);
    for (int i = 0; i < kMinutesPerDay; ++i) {
        const std::optional<MinuteRecord> record = reader.next();
        if (!record)
            break;
        append(readings.series, *record, !record->isEmpty(), internalSensor);
    }
    return readings;
}

GraphReadings readPeriodReadings(const QString &dbFileName, DeviceMinute a, DeviceMinute b, bool internalSensor)
{
    DbRecordReader reader(dbFileName);
    GraphReadings readings;
    readings.productionMinute = reader.productionMinute();
    reader.seekMinute(a);
    // Stays default-constructed until a record is read, so a minute with no record before any
    // record was read repeats this empty record.
    MinuteRecord last;
    // Runs b - a times whatever the file holds, so the series always has that many minutes; b not
    // after a gives none.
    for (DeviceMinute m = a; m < b; ++m) {
        if (const std::optional<MinuteRecord> record = reader.next()) {
            last = *record;
            append(readings.series, last, !last.isEmpty(), internalSensor);
        } else {
            append(readings.series, last, false, internalSensor);
        }
    }
    return readings;
}

DeviceMinute readProductionMinute(const QString &dbFileName)
{
    return DbRecordReader(dbFileName).productionMinute();
}

} // namespace th
