#pragma once

#include "analysis/MinuteReadings.h"
#include "analysis/PeriodStatistics.h"
#include "reports/ChartFrame.h"

#include <QString>

#include <vector>

// The texts of the chart window, made here so that they can be checked
// without a window.
namespace th::chartTexts {

QString quantityTitle(RangeKind kind);
// The sensor as the sensor choice names it.
QString sensorName(SensorSide side);
// One decimal and the unit: "21,4 °C", "45,2 %".
QString valueText(RangeKind kind, double value);
// From the first to the last minute of a span.
QString spanText(MinuteSpan span);
// "45 мин", "3 ч 05 мин", "2 сут 4 ч".
QString durationText(std::int64_t minutes);

// The status line under the pointer: the minute, and for each shown sensor
// its temperature and humidity with their ranges; or that the minute has no reading.
QString cursorStatus(const MinuteReadings &readings, DeviceMinute minute, SensorChoice sensors);

// One line of the statistics panel.
struct StatisticsRow
{
    QString label;
    QString value;
};
// The figures of one sensor over a span, as the statistics module counts them.
std::vector<StatisticsRow> statisticsRows(const PeriodStatistics &statistics);

// One line of the excursion list: an excursion of a sensor's reading.
QString excursionText(const Excursion &excursion, SensorSide sensor);

QString noReadingsText();

} // namespace th::chartTexts
