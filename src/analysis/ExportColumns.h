#pragma once

#include "analysis/PeriodReadings.h"
#include "analysis/SensorChoice.h"
#include "card/RangeMask.h"
#include "common/TimeBase.h"

#include <QString>

#include <functional>
#include <vector>

namespace th {

// One reading column of an export: its heading and what it holds.
struct ExportColumn
{
    QString heading;
    SensorSide sensor;
    RangeKind quantity;
};

// Temperature and humidity of the internal sensor, then of the external one.
std::vector<ExportColumn> exportColumns(SensorChoice sensors);

// Told the minutes done and the minutes in all as an export goes on (at the
// start of every day the file holds, and at the end), so a window can show
// its progress and stay responsive.
using ExportProgress = std::function<void(qint64 done, qint64 total)>;

// Calls row(minute, record) for every reading of the span in time order,
// telling the progress on the way.
template <class Row>
void forEachExportRow(const QString &dbFileName, const MinuteSpan &span, const ExportProgress &progress, Row &&row)
{
    walkReadings(dbFileName, span, [&](DeviceMinute minute, const MinuteRecord *record) {
        const qint64 done = qint64(minute) - span.first;
        if (progress && done % kMinutesPerDay == 0)
            progress(done, span.minutes());
        if (record)
            row(minute, *record);
    });
    if (progress)
        progress(span.minutes(), span.minutes());
}

} // namespace th
