#pragma once

#include "analysis/ColumnMap.h"

#include <QString>

#include <functional>
#include <vector>

namespace th {

// A step between labels of the time axis: so many minutes, days or months.
struct TimeStep
{
    enum class Unit { Minute, Day, Month };
    Unit unit = Unit::Minute;
    int count = 60;

    bool operator==(const TimeStep &) const = default;
};

// One labelled mark of the time axis. The second line names what the first
// leaves out: the date under times of day, the year under days and months;
// it is given where that changes and at the first mark.
struct TimeTick
{
    DeviceMinute minute = 0;
    QString label;
    QString secondLine;
    // The mark stands at midnight.
    bool dayStart = false;

    bool operator==(const TimeTick &) const = default;
};

// The width of a text in pixels, as the drawing measures it.
using TextWidth = std::function<int(const QString &)>;

// The finest step (1, 2, 5, 10, 15, 30 minutes; 1, 2, 3, 6, 12 hours; 1, 2,
// 7, 14 days; 1, 3, 6, 12 months) whose labels stand apart by at least their
// own width and a gap on the columns of the map.
TimeStep chooseTimeStep(const ColumnMap &map, const TextWidth &textWidth);

// The marks of a step within a span, in time order: times of day on whole
// multiples of the step from midnight, days on midnights (weeks from Mondays),
// months on their first days; texts in the user's locale.
std::vector<TimeTick> timeTicks(MinuteSpan span, TimeStep step);

} // namespace th
