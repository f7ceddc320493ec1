#pragma once

#include "card/RangeMask.h"
#include "common/TimeBase.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace th {

// One 16-byte minute record of a device database file: the reading of one
// device minute with the range sets in force for it.
struct MinuteRecord
{
    // Byte layout of the record.
    static constexpr int kMinuteOffset = 0;
    static constexpr int kRangeWordOffset = 4;
    static constexpr int kRhExtOffset = 6;
    static constexpr int kTExtOffset = 8;
    static constexpr int kRhIntOffset = 10;
    static constexpr int kTIntOffset = 12;
    static constexpr int kRangeCheckingOffset = 14;
    static constexpr int kZeroOffset = 15;
    static constexpr int kSize = 16;
    static constexpr std::uint8_t kRangeCheckingBit = 0x01;

    // Device minute of the reading; 0 marks an empty slot.
    DeviceMinute minute = 0;
    // High byte: external sensor, low byte: internal sensor; in each byte the
    // high nibble is the humidity range set and the low nibble the temperature one.
    std::uint16_t rangeWord = 0;
    // Readings in tenths of a percent or of a degree, taken as signed 16-bit.
    std::int16_t Rh_ext = 0;
    std::int16_t T_ext = 0;
    std::int16_t Rh_int = 0;
    std::int16_t T_Int = 0;
    // 1 when range checking was on for the reading.
    std::uint8_t rangeChecking = 0;

    // Only the minute field decides: other bytes of an empty slot are not looked at.
    bool isEmpty() const { return minute == 0; }
    // One sensor's temperature or humidity, in tenths.
    std::int16_t reading(SensorSide side, RangeKind kind) const
    {
        if (side == SensorSide::Internal)
            return kind == RangeKind::Temperature ? T_Int : Rh_int;
        return kind == RangeKind::Temperature ? T_ext : Rh_ext;
    }
    // Whether range checking was on for the reading: bit 0 of its flag.
    bool rangeCheckingOn() const { return (rangeChecking & kRangeCheckingBit) != 0; }
    // The logbook's alarm for one sensor's reading: range checking on, and the
    // reading outside the bounds of its own mask (rangeExcess). The tenths
    // beyond the crossed bound; 0 when the reading raises no alarm.
    int alarmExcess(SensorSide side, RangeKind kind) const
    {
        return rangeCheckingOn() ? rangeExcess(kind, rangeMask(rangeWord, side, kind), reading(side, kind)) : 0;
    }

    // Writes the 16 bytes of the record to out. The record lies in memory as
    // in the file (asserted below), so this is one copy and the zero byte;
    // the transfer encodes every reading of a card block with it.
    void encodeTo(char *out) const
    {
        std::memcpy(out, this, kSize);
        out[kZeroOffset] = 0;
    }
    QByteArray encode() const;
    // Reads a record from 16 bytes.
    static MinuteRecord decode(const char *bytes);
    // The records one after another, as they lie in a file.
    static QByteArray encodeAll(std::span<const MinuteRecord> records);

    bool operator==(const MinuteRecord &) const = default;
};

// The file's record layout is the struct's own on a little-endian machine,
// which encodeTo relies on.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
static_assert(std::is_trivially_copyable_v<MinuteRecord> && sizeof(MinuteRecord) == MinuteRecord::kSize);
static_assert(offsetof(MinuteRecord, minute) == MinuteRecord::kMinuteOffset);
static_assert(offsetof(MinuteRecord, rangeWord) == MinuteRecord::kRangeWordOffset);
static_assert(offsetof(MinuteRecord, Rh_ext) == MinuteRecord::kRhExtOffset);
static_assert(offsetof(MinuteRecord, T_ext) == MinuteRecord::kTExtOffset);
static_assert(offsetof(MinuteRecord, Rh_int) == MinuteRecord::kRhIntOffset);
static_assert(offsetof(MinuteRecord, T_Int) == MinuteRecord::kTIntOffset);
static_assert(offsetof(MinuteRecord, rangeChecking) == MinuteRecord::kRangeCheckingOffset);

} // namespace th
