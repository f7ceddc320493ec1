#pragma once

#include "DbTestFile.h"

#include "card/RangeMask.h"
#include "common/TimeBase.h"
#include "database/DetailedTable.h"

#include <QDate>
#include <QStringList>

#include <vector>

namespace th::test {

// A database file of an instrument made on 10.01.2015; the tables look at the
// days after it (small minutes keep the files small).
class DetailedTableTestBase : public DbFileTestBase
{
protected:
    static inline const QDate kProductionDay{2015, 1, 10};
    static inline const QDate kDay{2015, 1, 12};

    static DeviceMinute minuteOf(const QDate &day, int hour = 0, int minute = 0)
    {
        return date2min(toDateTime(day)) + static_cast<DeviceMinute>(hour * 60 + minute);
    }

    // A reading inside all four ranges: humidity 40-50 %, temperature 15-25 °C.
    static MinuteRecord normalReading(DeviceMinute minute)
    {
        MinuteRecord r;
        r.minute = minute;
        r.rangeWord = rangeWord(4, 2, 4, 2);
        r.Rh_ext = 450;
        r.T_ext = 205;
        r.Rh_int = 440;
        r.T_Int = 210;
        r.rangeChecking = 1;
        return r;
    }

    static std::vector<MinuteRecord> normalReadings(DeviceMinute first, int count)
    {
        std::vector<MinuteRecord> records;
        for (int i = 0; i < count; ++i)
            records.push_back(normalReading(first + static_cast<DeviceMinute>(i)));
        return records;
    }

    // Creates the file and puts the records into their slots.
    void writeFile(const std::vector<MinuteRecord> &records)
    {
        const DbFile file = createFile(minuteOf(kProductionDay));
        DeviceMinute last = 0;
        for (const MinuteRecord &r : records)
            last = std::max(last, r.minute);
        file.writeSlots(records, last);
    }

    static QStringList texts(const TableLines &lines)
    {
        QStringList result;
        for (const TableLine &line : lines)
            result << line.text;
        return result;
    }

    TableLines table(const QDate &day = kDay, bool excelFormat = false) const
    {
        return DetailedTable(path, excelFormat).buildTable(day);
    }
};

} // namespace th::test
