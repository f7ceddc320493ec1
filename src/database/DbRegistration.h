#pragma once

#include <QString>

namespace th {

// What a new instrument's database file header is composed of: the identity
// read from the card and the three texts the user enters on registration.
struct DbRegistration
{
    QString numberString;   // instrument number string, 16 characters
    QString productionDate; // DD/MM/YYYY
    QString location;
    QString company;
    QString person;
    QString internalSensorNumber;
    QString internalSensorDate;
    QString externalSensorNumber;
    QString externalSensorDate;
};

} // namespace th
