#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

namespace th {

// What the instrument simulator records: which instrument, from which day for
// how many days, how the recording is cut into blocks, and the seed that makes
// the readings (the same seed gives the same file).
struct SimulationOptions
{
    QString instrumentNumber = QStringLiteral("TH-01_____001234");
    // Empty: derived from the instrument's serial digits.
    QString internalSensorNumber;
    QString externalSensorNumber;
    QDate startDate{2019, 2, 9};
    int days = 3;
    std::uint32_t seed = 1;
    int minutesPerBlock = 1440;
    // Some blocks start late, as when the instrument was switched off for a while.
    bool gaps = false;
    // Invalid: 90 days before the start date.
    QDate productionDate;

    static int minutesPerBlockFor(int blocksPerDay);
};

} // namespace th
