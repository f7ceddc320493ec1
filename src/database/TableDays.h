#pragma once

#include "common/TimeBase.h"

#include <QDate>
#include <QString>

namespace th {

// The days an instrument has data for, which bound the detailed table's
// previous-day and next-day buttons.
struct TableDays
{
    QDate first;
    QDate last;

    // The day of the first reading from 01.01.2019 on (from the production day
    // when that is later) and the day of the file's last record, as the
    // instrument list finds them; 01.01.2015 for a file without readings.
    static TableDays ofFile(const QString &path);

    // One day back when day is later than the first day, else day itself.
    QDate previousDay(const QDate &day) const;
    // One day on when day is earlier than the last day, else day itself.
    QDate nextDay(const QDate &day) const;
};

} // namespace th
