#pragma once

#include "common/TimeBase.h"

#include <QtGlobal>

#include <cstdint>

// Fixed layout of a device database file (<number string>.THD): a 512-byte
// header followed by one 16-byte minute record per device minute, counted from
// the instrument's production minute. All numbers are little-endian.
namespace th::dbfile {

// Header: nine Windows-1251 text lines, each ended by CR LF, then zeros.
constexpr qint64 kHeaderTextOffset = 0;
constexpr qint64 kHeaderTextSize = 480;
// Device minute of 00:00 on the production day (unsigned 32-bit).
constexpr qint64 kProductionMinuteOffset = 480;
constexpr qint64 kProductionMinuteSize = 4;
// End of the latest transfer as a date-time (IEEE 754 double); 0.0 before the first.
constexpr qint64 kLastWriteTimeOffset = 484;
constexpr qint64 kLastWriteTimeSize = 8;
// Always zero.
constexpr qint64 kReservedOffset = 492;
constexpr qint64 kReservedSize = 20;
// Size of the whole header and offset of the production minute's slot.
constexpr qint64 kHeaderSize = 512;

constexpr qint64 kRecordSize = 16;
// Files grow by whole units of this size.
constexpr qint64 kGrowthUnit = 512;

constexpr int kHeaderLineCount = 9;
// Lines the user types (location, organisation, person) are cut to this length.
constexpr int kEditableLineLength = 64;
constexpr char kLineEnd[] = "\r\n";
constexpr char kHeaderEncoding[] = "windows-1251";
constexpr char kFileSuffix[] = ".THD";
// A file being created is written under its name + this mark + a few random
// letters, and gets its name only when whole; the registry never lists it.
constexpr char kNewFileMark[] = ".new-";
constexpr int kNewFileMarkLetters = 6;

enum HeaderLine : int {
    NumberLine = 0,
    ProductionDateLine = 1,
    LocationLine = 2,
    CompanyLine = 3,
    PersonLine = 4,
    InternalSensorNumberLine = 5,
    InternalSensorDateLine = 6,
    ExternalSensorNumberLine = 7,
    ExternalSensorDateLine = 8,
};

static_assert(kHeaderTextOffset + kHeaderTextSize == kProductionMinuteOffset);
static_assert(kProductionMinuteOffset + kProductionMinuteSize == kLastWriteTimeOffset);
static_assert(kLastWriteTimeOffset + kLastWriteTimeSize == kReservedOffset);
static_assert(kReservedOffset + kReservedSize == kHeaderSize);
static_assert(ExternalSensorDateLine + 1 == kHeaderLineCount);

// Byte offset of minute m's slot, in unsigned 32-bit arithmetic as the file
// format defines it. Only minutes from the production minute on have a slot.
constexpr std::uint32_t slotOffset(DeviceMinute minute, DeviceMinute productionMinute)
{
    return static_cast<std::uint32_t>(kHeaderSize)
           + static_cast<std::uint32_t>(kRecordSize) * (minute - productionMinute);
}

} // namespace th::dbfile
