#include "database/TableDays.h"

#include "database/DbFile.h"

namespace th {

namespace {

// Where the instrument list starts looking for an instrument's first reading.
const QDate kFirstSearchDay(2019, 1, 1);

QDate dayOfMinute(DeviceMinute minute)
{
    return fromDateTime(min2date(minute)).date();
}

} // namespace

TableDays TableDays::ofFile(const QString &path)
{
    const DbFile file(path);
    return {dayOfMinute(file.firstRecordedMinute(toDateTime(kFirstSearchDay))), dayOfMinute(file.lastRecordedMinute())};
}

QDate TableDays::previousDay(const QDate &day) const
{
    return day > first ? day.addDays(-1) : day;
}

QDate TableDays::nextDay(const QDate &day) const
{
    return day < last ? day.addDays(1) : day;
}

} // namespace th
