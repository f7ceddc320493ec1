/*
 * Computes one sensor's half-day means from a database file, starting at the period start or at
 * the production minute if that is later. Records are read in runs of 720 positions, and each run
 * fills the entry for the half-day in which it starts. addReading sums readings in tenths and
 * tracks masks and alarms, and entryOf turns a run into an entry. The previous masks persist
 * across runs, so a range change is flagged in the half-day where the first differing reading
 * falls. Reading stops at the end of the file, at the first reading after lastDay, or beyond entry
 * 64.
 */
#include "reports/HalfDayMeans.h"

#include "card/RangeMask.h"
#include "common/TimeBase.h"
#include "database/DbFileLayout.h"
#include "database/DbRecordReader.h"

#include <algorithm>
#include <optional>

namespace th {

namespace {

constexpr int kTenths = 10;

// One sensor's part of a record.
struct SensorReading
{
    int humidity = 0;    // tenths of %
    int temperature = 0; // tenths of °C
    std::uint8_t temperatureMask = 0;
    std::uint8_t humidityMask = 0;
};

SensorReading readingOf(const MinuteRecord &record, bool internalSensor)
{
    const SensorSide side = internalSensor ? SensorSide::Internal : SensorSide::External;
    // The braces follow member order: humidity before temperature, then the temperature mask
    // before the humidity mask.
    return {record.reading(side, RangeKind::Humidity), record.reading(side, RangeKind::Temperature),
            static_cast<std::uint8_t>(rangeMask(record.rangeWord, side, RangeKind::Temperature)),
            static_cast<std::uint8_t>(rangeMask(record.rangeWord, side, RangeKind::Humidity))};
}

std::uint8_t resultOf(bool checkSeen, std::uint8_t mask, bool alarm)
{
    // There is no result unless range checking was on for some reading of the run and the last
    // reading had a nonzero mask. Any single out-of-range reading makes the whole half-day an
    // alarm.
    if (!checkSeen || mask == 0)
        return kResultNone;
    return alarm ? kResultAlarm : kResultNormal;
}

// Sums and flags of one run of up to 720 record positions.
struct Run
{
    qint64 temperatureSum = 0;
    qint64 humiditySum = 0;
    // Only non-empty readings are counted. entryOf divides by this count, so it is called only
    // when count > 0.
    int count = 0;
    bool checkSeen = false;
    bool temperatureAlarm = false;
    bool humidityAlarm = false;
    bool temperatureChanged = false;
    bool humidityChanged = false;
    std::uint8_t lastTemperatureMask = 0;
    std::uint8_t lastHumidityMask = 0;
};

// Masks of the previous reading; they carry over from one half-day to the next.
struct PreviousMasks
{
    std::optional<std::uint8_t> temperature;
    std::optional<std::uint8_t> humidity;
};

void addReading(Run &run, PreviousMasks &previous, const MinuteRecord &record, bool internalSensor)
{
    const SensorReading r = readingOf(record, internalSensor);
    run.temperatureSum += r.temperature;
    run.humiditySum += r.humidity;
    ++run.count;
    if (record.rangeCheckingOn())
        run.checkSeen = true;
    // The first reading ever seeds both masks together. It therefore never counts as a change, and
    // the humidity dereference below always has a value.
    if (!previous.temperature) {
        previous.temperature = r.temperatureMask;
        previous.humidity = r.humidityMask;
    }
    if (r.humidityMask != *previous.humidity) {
        run.humidityChanged = true;
        previous.humidity = r.humidityMask;
    }
    if (r.temperatureMask != *previous.temperature) {
        run.temperatureChanged = true;
        previous.temperature = r.temperatureMask;
    }
    // Each reading is judged against its own mask, not against the half-day's last mask.
    if (isOutOfRange(RangeKind::Temperature, r.temperatureMask, r.temperature))
        run.temperatureAlarm = true;
    if (isOutOfRange(RangeKind::Humidity, r.humidityMask, r.humidity))
        run.humidityAlarm = true;
    run.lastTemperatureMask = r.temperatureMask;
    run.lastHumidityMask = r.humidityMask;
}

THalfDayEntry entryOf(const Run &run)
{
    THalfDayEntry e;
    // Example: a temperature sum of 2150 over 10 readings gives 21.5.
    e.tMean = static_cast<double>(run.temperatureSum) / kTenths / run.count;
    e.rhMean = static_cast<double>(run.humiditySum) / kTenths / run.count;
    e.tRange = run.lastTemperatureMask;
    e.rhRange = run.lastHumidityMask;
    e.tRangeChanged = run.temperatureChanged ? 1 : 0;
    e.rhRangeChanged = run.humidityChanged ? 1 : 0;
    e.tResult = resultOf(run.checkSeen, e.tRange, run.temperatureAlarm);
    e.rhResult = resultOf(run.checkSeen, e.rhRange, run.humidityAlarm);
    e.hasData = 1;
    return e;
}

} // namespace

bool computeHalfDayMeans(const QString &dbFileName, const QDate &firstDay, const QDate &lastDay, bool internalSensor,
                         HalfDayTable &table)
{
    const DeviceMinute periodStart = date2min(toDateTime(firstDay));
    const DeviceMinute periodEnd = date2min(toDateTime(lastDay.addDays(1)));

    DbRecordReader reader(dbFileName);
    const DeviceMinute start = std::max(periodStart, reader.productionMinute());
    // The slot offset is 32-bit in the file format: a start too far past the
    // production day has no position that the file could reach.
    const qint64 offset = dbfile::kHeaderSize + dbfile::kRecordSize * (qint64(start) - reader.productionMinute());
    // This check runs before the table is touched, so a false return leaves the previous entries
    // unchanged.
    if (qint64(dbfile::slotOffset(start, reader.productionMinute())) != offset)
        return false;
    reader.seekMinute(start);

    // Only hasData is cleared; the other fields of an entry without data keep their old values.
    for (THalfDayEntry &entry : table)
        entry.hasData = 0;

    PreviousMasks previous;
    DeviceMinute position = start;
    bool finished = false;
    while (!finished && position < periodEnd) {
        const DeviceMinute runStart = position;
        // Runs are counted in record positions, so empty records also move later runs toward the
        // next entry.
        const qint64 k = (static_cast<qint64>(runStart) - periodStart) / kHalfDayMinutes;
        if (k >= kHalfDayEntryCount)
            break;
        Run run;
        for (int i = 0; i < kHalfDayMinutes; ++i) {
            const std::optional<MinuteRecord> record = reader.next();
            if (!record) {
                finished = true;
                break;
            }
            ++position;
            // An empty record uses up a position but adds nothing, and it cannot end the period.
            if (record->isEmpty())
                continue;
            if (record->minute >= periodEnd) {
                finished = true; // a reading of the next day: the period is over
                break;
            }
            addReading(run, previous, *record, internalSensor);
        }
        // A run made only of empty records leaves its entry without data.
        if (run.count > 0)
            table[static_cast<std::size_t>(k)] = entryOf(run);
    }
    return true;
}

} // namespace th
