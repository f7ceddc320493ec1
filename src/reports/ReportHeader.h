#pragma once

#include <QDate>
#include <QString>

namespace th {

// The values printed at the top of a report page, filled by the report command
// just before it draws.
struct TReportHeader
{
    QString location;
    QString company;
    QString responsiblePerson;
    QString sensorName;
    QString serialNumber;
    QDate nextCheckDate;
    QDate firstDay;
    QDate lastDay;
    bool humidityShown = true;
};

} // namespace th
