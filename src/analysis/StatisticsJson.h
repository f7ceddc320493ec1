#pragma once

#include "analysis/PeriodStatistics.h"

#include <QByteArray>
#include <QString>

namespace th {

// The statistics as one JSON object for other programs: minutes as
// "YYYY-MM-DDTHH:MM", days as "YYYY-MM-DD", readings in °C and % as numbers
// as computed (not rounded), null where the period has no reading. UTF-8,
// ending with a line end.
QByteArray statisticsJson(const PeriodStatistics &statistics, const QString &instrument);

} // namespace th
