#pragma once

#include "analysis/PeriodStatistics.h"

#include <QString>
#include <QStringList>

namespace th {

// The texts of a period's statistics, as the statistics window and the
// command line show them (numbers and dates in the user's locale).
namespace statisticsText {

// "05.03.2020 14:20".
QString minute(DeviceMinute m);
// "температура" or "влажность".
QString quantity(RangeKind kind);

// Instrument and sensor, period, coverage, extremes and means, MKT and the
// minutes out of range, one line each.
QStringList summary(const PeriodStatistics &statistics, const QString &instrument);

// The cells of an excursion's row: quantity, first and last minute, length
// in minutes, peak with its unit, minute of the peak.
QStringList excursionCells(const Excursion &excursion);
QStringList excursionHeadings();
// The cells of a gap's row: first and last minute, length in minutes.
QStringList gapCells(const Gap &gap);
QStringList gapHeadings();

// The summary followed by the excursions and the gaps, one a line.
QStringList lines(const PeriodStatistics &statistics, const QString &instrument);

} // namespace statisticsText

} // namespace th
