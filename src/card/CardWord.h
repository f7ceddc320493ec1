#pragma once

#include "common/TimeBase.h"

#include <array>
#include <cstdint>

// The 6-byte words of the card data file: readings, clock and range settings,
// and the time words of a block header. A word is read big-endian; its top
// nibble is its kind and bit 43 the range checking bit.
namespace th {

using Word48 = std::array<std::uint8_t, 6>;

enum WordKind : int {
    kMeasurementWord = 1,
    kTimeSettingWord = 2,
    kRangeSettingWord = 3,
};

// One minute's reading of both sensors, in tenths of a percent or a degree.
struct Measurement
{
    std::uint16_t Rh_int = 0;
    std::uint16_t T_Int = 0;
    std::uint16_t Rh_ext = 0;
    std::uint16_t T_ext = 0;
    bool RangeChecking = false;

    bool operator==(const Measurement &) const = default;
};

// A clock or range setting; a time word uses only minute and Day.
struct ServiceWord
{
    int Flags = kTimeSettingWord;
    std::uint16_t minute = 0;
    std::uint16_t Day = 0;
    std::uint16_t Ranges = 0;
    bool RangeChecking = false;

    // Day * 1440 + minute; a minute of 1440 or more carries into later days.
    DeviceMinute deviceMinute() const;

    bool operator==(const ServiceWord &) const = default;
};

std::uint64_t record2Int64(const Word48 &word);
int wordKind(const Word48 &word);
bool rangeCheckingBit(const Word48 &word);
bool isServiceWord(const Word48 &word);
bool isZeroWord(const Word48 &word);

Measurement decodeMeasurement(const Word48 &word);
ServiceWord decodeServiceWord(const Word48 &word);
// 42005 + Day + minute / 1440 of a time word or a service word.
DateTime record2DateTime(const Word48 &word);

// Encoders for the simulator and the tests; each field is masked to its width.
Word48 encodeMeasurement(const Measurement &m);
Word48 encodeServiceWord(const ServiceWord &s);
// A service word of the given kind that sets a device minute (day and minute of the day).
ServiceWord serviceWordAt(int kind, DeviceMinute minute, std::uint16_t ranges, bool rangeChecking);

} // namespace th
