#pragma once

#include "common/TimeBase.h"

#include <QString>

#include <vector>

namespace th {

// One sensor's readings of a graph period, one element per minute.
struct MinuteSeries
{
    std::vector<bool> present;
    std::vector<double> t;  // °C
    std::vector<double> rh; // %
    std::vector<double> tLower;
    std::vector<double> tUpper;
    std::vector<double> rhLower;
    std::vector<double> rhUpper;

    int size() const { return static_cast<int>(present.size()); }
};

// The readings of a graph and the production minute of the file they come from.
struct GraphReadings
{
    MinuteSeries series;
    DeviceMinute productionMinute = 0;
};

// Up to 1440 records from minute a's slot, ending early at the end of the file;
// a day before the production day has no slot and gives no minutes.
GraphReadings readDayReadings(const QString &dbFileName, DeviceMinute a, bool internalSensor);

// The n = b - a minutes from minute a's slot (a and b at least the production
// minute, as the caller clamps them). A minute past the end of the file is not
// present and repeats the last record read.
GraphReadings readPeriodReadings(const QString &dbFileName, DeviceMinute a, DeviceMinute b, bool internalSensor);

// The production minute of a database file.
DeviceMinute readProductionMinute(const QString &dbFileName);

} // namespace th
