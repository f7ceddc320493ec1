#pragma once

#include "common/TimeBase.h"

#include <QString>
#include <QStringList>

namespace th {

// What the logbooks tab shows of the selected instrument.
struct InstrumentDetails
{
    QString selectedDBFileName;
    // The nine header lines of the file.
    QStringList headerLines;
    DeviceMinute productionMinute = 0;
    // First and last day with data ("Данные с:", "по:").
    DeviceMinute firstMinute = 0;
    DeviceMinute lastMinute = 0;
    DateTime dbFirstDay = 0.0;
    DateTime dblastDay = 0.0;
    QString dbDataFrom;
    QString dbDataTo;
    // Next check: the production date two years on.
    DateTime selectedTHReCheckDate_T = 0.0;
    QString selectedTHReCheckDate;
    // "Внутренний", " Внешний", both, or empty.
    QString sensors;

    QString numberString() const;
    QString location() const;
    QString company() const;
    QString person() const;

    // The details as "caption value" lines, in the order of the tab.
    QStringList lines() const;
};

} // namespace th
