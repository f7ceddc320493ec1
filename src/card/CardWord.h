#pragma once

#include "common/TimeBase.h"

#include <QtEndian>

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
    constexpr DeviceMinute deviceMinute() const { return static_cast<DeviceMinute>(Day) * kMinutesPerDay + minute; }

    bool operator==(const ServiceWord &) const = default;
};

// The bit fields of a word read as a number; a field of a measurement and one
// of a service word may share bits.
struct WordField
{
    int shift;
    int width;

    constexpr std::uint64_t take(std::uint64_t w) const { return (w >> shift) & ((std::uint64_t{1} << width) - 1); }
    constexpr std::uint64_t place(std::uint64_t value) const
    {
        return (value & ((std::uint64_t{1} << width) - 1)) << shift;
    }
};

namespace wordfield {
constexpr WordField kRhInt{0, 10};
constexpr WordField kTInt{10, 11};
constexpr WordField kRhExt{21, 10};
constexpr WordField kTExt{31, 11};
constexpr WordField kMinute{0, 11};
constexpr WordField kDay{11, 16};
constexpr WordField kRanges{27, 16};
constexpr WordField kRangeChecking{43, 1};
constexpr WordField kFlags{44, 4};
} // namespace wordfield

// The decoders are defined here so that the transfer's loop over every word
// of a card block compiles into straight-line code. Those taking a number
// decode a word already read (wordValueAt).

// The word's 48 bits as a number, first byte highest.
inline std::uint64_t wordValueAt(const std::uint8_t *bytes)
{
    return std::uint64_t{qFromBigEndian<quint32>(bytes)} << 16 | qFromBigEndian<quint16>(bytes + 4);
}

inline std::uint64_t record2Int64(const Word48 &word)
{
    return wordValueAt(word.data());
}

constexpr int wordKindOf(std::uint64_t w)
{
    return static_cast<int>(wordfield::kFlags.take(w));
}

constexpr Measurement measurementOf(std::uint64_t w)
{
    Measurement m;
    m.Rh_int = static_cast<std::uint16_t>(wordfield::kRhInt.take(w));
    m.T_Int = static_cast<std::uint16_t>(wordfield::kTInt.take(w));
    m.Rh_ext = static_cast<std::uint16_t>(wordfield::kRhExt.take(w));
    m.T_ext = static_cast<std::uint16_t>(wordfield::kTExt.take(w));
    m.RangeChecking = wordfield::kRangeChecking.take(w) != 0;
    return m;
}

constexpr ServiceWord serviceWordOf(std::uint64_t w)
{
    ServiceWord s;
    s.Flags = wordKindOf(w);
    s.minute = static_cast<std::uint16_t>(wordfield::kMinute.take(w));
    s.Day = static_cast<std::uint16_t>(wordfield::kDay.take(w));
    s.Ranges = static_cast<std::uint16_t>(wordfield::kRanges.take(w));
    s.RangeChecking = wordfield::kRangeChecking.take(w) != 0;
    return s;
}

constexpr int wordKind(const Word48 &word)
{
    return word[0] >> 4;
}

constexpr bool rangeCheckingBit(const Word48 &word)
{
    return (word[0] & 0x08) != 0;
}

constexpr bool isServiceWord(const Word48 &word)
{
    const int kind = wordKind(word);
    return kind == kTimeSettingWord || kind == kRangeSettingWord;
}

inline bool isZeroWord(const Word48 &word)
{
    return record2Int64(word) == 0;
}

inline Measurement decodeMeasurement(const Word48 &word)
{
    return measurementOf(record2Int64(word));
}

inline ServiceWord decodeServiceWord(const Word48 &word)
{
    return serviceWordOf(record2Int64(word));
}

// 42005 + Day + minute / 1440 of a time word or a service word.
DateTime record2DateTime(const Word48 &word);

// Encoders for the simulator and the tests; each field is masked to its width.
Word48 encodeMeasurement(const Measurement &m);
Word48 encodeServiceWord(const ServiceWord &s);
// A service word of the given kind that sets a device minute (day and minute of the day).
ServiceWord serviceWordAt(int kind, DeviceMinute minute, std::uint16_t ranges, bool rangeChecking);

} // namespace th
