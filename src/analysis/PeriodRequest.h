#pragma once

#include "analysis/SensorChoice.h"

#include <QDate>
#include <QString>

namespace th {

// What a window on one instrument's readings opens on: its database file,
// its number, the sensors and a period of whole days. The statistics window
// takes the first sensor of the choice and lets the user switch.
struct PeriodRequest
{
    QString dbFileName;
    // The instrument's number string, shown in the window.
    QString instrument;
    SensorChoice sensors = SensorChoice::Internal;
    QDate firstDay;
    QDate lastDay;
};

} // namespace th
