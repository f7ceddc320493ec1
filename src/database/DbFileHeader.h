#pragma once

#include "common/TimeBase.h"

#include <QByteArray>

namespace th {

// The 512 bytes at the start of a database file.
struct DbFileHeader
{
    QByteArray text; // 480 bytes (DbHeaderText::compose)
    DeviceMinute productionMinute = 0;
    DateTime lastWriteTime = 0.0; // 0.0 until the first transfer

    // The 512 bytes; the text is zero-padded or cut to its 480 bytes.
    QByteArray encode() const;
    // Reads the fields from 512 bytes.
    static DbFileHeader decode(const QByteArray &bytes);

    static void encodeMinute(DeviceMinute minute, char *out);
    static DeviceMinute decodeMinute(const char *bytes);
    static void encodeDateTime(DateTime value, char *out);
    static DateTime decodeDateTime(const char *bytes);
};

} // namespace th
