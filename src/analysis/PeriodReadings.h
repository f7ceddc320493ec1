#pragma once

#include "analysis/MinuteSpan.h"
#include "database/DbRecordReader.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace th {

// Visits every minute of a span in time order with its reading:
// visit(minute, record), where record is null for a minute without one. A
// record is the minute's reading when its minute field names that minute; an
// empty slot, a minute before the production day or past the end of the
// file, and a record of another minute give none: a transfer copy lying
// beyond the slots in use, or the slot that a 32-bit offset wraps round to
// 2^28 minutes after the production day. FileError when the file cannot be
// read.
template<class Visit>
void walkReadings(const QString &dbFileName, const MinuteSpan &span, Visit &&visit)
{
    DbRecordReader reader(dbFileName);
    const qint64 end = qint64(span.last) + 1;
    const qint64 slotsFrom = std::max<qint64>(span.first, reader.productionMinute());
    qint64 m = span.first;
    for (; m < slotsFrom && m < end; ++m)
        visit(static_cast<DeviceMinute>(m), nullptr);
    if (m < end)
        reader.seekMinute(static_cast<DeviceMinute>(m));
    for (; m < end; ++m) {
        const std::optional<MinuteRecord> record = reader.next();
        if (!record)
            break;
        const auto minute = static_cast<DeviceMinute>(m);
        visit(minute, record->minute == minute ? &*record : nullptr);
    }
    for (; m < end; ++m)
        visit(static_cast<DeviceMinute>(m), nullptr);
}

} // namespace th
