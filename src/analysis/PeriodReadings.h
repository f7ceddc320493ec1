#pragma once

#include "analysis/MinuteSpan.h"
#include "database/DbRecordReader.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace th {

// Visits the minutes of a span that have a slot in the file, in time order,
// with their reading: visit(minute, record), where record is null for a
// minute without one. A record is the minute's reading when its minute field
// names that minute; an empty slot and a record of another minute give none
// (a transfer copy lying beyond the slots in use, or the slot that a 32-bit
// offset wraps round to 2^28 minutes after the production day). Minutes
// before the production day and after the end of the file have no reading
// and are not visited one by one: when the file ends within the span, only
// the first minute past its end is visited, with null, so that a run of
// readings ends there. FileError when the file cannot be read.
template <class Visit>
void walkReadings(const QString &dbFileName, const MinuteSpan &span, Visit &&visit)
{
    DbRecordReader reader(dbFileName);
    const qint64 end = span.end;
    qint64 m = std::max<qint64>(span.first, reader.productionMinute());
    if (m < end)
        reader.seekMinute(static_cast<DeviceMinute>(m));
    for (; m < end; ++m) {
        const std::optional<MinuteRecord> record = reader.next();
        const auto minute = static_cast<DeviceMinute>(m);
        if (!record) {
            visit(minute, nullptr);
            return;
        }
        visit(minute, record->minute == minute ? &*record : nullptr);
    }
}

} // namespace th
