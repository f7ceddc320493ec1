/*
 * Builds the one database file that both day-table benchmarks read. writeDayTableFile creates it
 * with a header whose production minute is minuteOf(kProductionDay), then writes kReadings
 * consecutive minute records from minuteOf(kDay) onwards. This gives every line of kDay's table a
 * record.
 */
#pragma once

// The database file both day-table benchmarks read: readings from 00:00 of
// the day to 01:00 of the next one, every minute, some of them out of range.
#include "common/TimeBase.h"
#include "database/DbFile.h"
#include "database/DbHeaderText.h"
#include "database/MinuteRecord.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace bench {

inline const QDate kProductionDay(2015, 1, 10);
inline const QDate kDay(2015, 1, 12);
// 1440 minutes of kDay plus 60 of the next day, so the records run past the 00:00 line that closes
// the table.
constexpr int kReadings = 1440 + 60;
// Every minute of the day and 00:00 of the next one.
constexpr int kTableLines = 1441;

// Used both for the production minute in the header and for the first record's minute, so the two
// stay on one time base.
inline th::DeviceMinute minuteOf(const QDate &day)
{
    return th::date2min(th::toDateTime(day));
}

inline void writeDayTableFile(const QString &path)
{
    const th::DbFile file(path);
    // The production minute set here is the base that the detailed-table benchmark passes to
    // slotOffset to find kDay's records.
    file.create({th::DbHeaderText::compose(th::DbHeaderText::linesOf({QStringLiteral("TH-01_____001234"),
                                                                      QStringLiteral("10/01/2015"),
                                                                      QStringLiteral("Склад"),
                                                                      QStringLiteral("ООО"),
                                                                      QStringLiteral("Иванов"),
                                                                      {},
                                                                      {},
                                                                      {},
                                                                      {}})),
                 minuteOf(kProductionDay), 0.0});
    std::vector<th::MinuteRecord> records;
    for (int i = 0; i < kReadings; ++i) {
        th::MinuteRecord r;
        r.minute = minuteOf(kDay) + static_cast<th::DeviceMinute>(i);
        r.rangeWord = 0x2424;
        // Each field cycles through its own modulus, so readings vary from minute to minute; for
        // example, at i = 1499, Rh_ext = 420 + 99 = 519.
        r.Rh_ext = static_cast<std::int16_t>(420 + i % 100);
        r.T_ext = static_cast<std::int16_t>(180 + i % 80);
        r.Rh_int = static_cast<std::int16_t>(400 + i % 120);
        r.T_Int = static_cast<std::int16_t>(200 + i % 60);
        r.rangeChecking = 1;
        records.push_back(r);
    }
    // The last record's minute, minuteOf(kDay) + 1499, is passed as the highest minute to write.
    file.writeSlots(records, records.back().minute);
}

} // namespace bench
