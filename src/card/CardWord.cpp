#include "card/CardWord.h"

namespace th {

namespace {

struct Field
{
    int shift;
    int width;

    std::uint64_t take(std::uint64_t w) const { return (w >> shift) & ((std::uint64_t{1} << width) - 1); }
    std::uint64_t place(std::uint64_t value) const { return (value & ((std::uint64_t{1} << width) - 1)) << shift; }
};

constexpr Field kRhInt{0, 10};
constexpr Field kTInt{10, 11};
constexpr Field kRhExt{21, 10};
constexpr Field kTExt{31, 11};
constexpr Field kMinute{0, 11};
constexpr Field kDay{11, 16};
constexpr Field kRanges{27, 16};
constexpr Field kRangeChecking{43, 1};
constexpr Field kFlags{44, 4};

Word48 toWord(std::uint64_t w)
{
    Word48 word{};
    for (int i = 5; i >= 0; --i) {
        word[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(w & 0xFF);
        w >>= 8;
    }
    return word;
}

} // namespace

DeviceMinute ServiceWord::deviceMinute() const
{
    return static_cast<DeviceMinute>(Day) * kMinutesPerDay + minute;
}

std::uint64_t record2Int64(const Word48 &word)
{
    std::uint64_t w = 0;
    for (const std::uint8_t b : word)
        w = (w << 8) | b;
    return w;
}

int wordKind(const Word48 &word)
{
    return word[0] >> 4;
}

bool rangeCheckingBit(const Word48 &word)
{
    return (word[0] & 0x08) != 0;
}

bool isServiceWord(const Word48 &word)
{
    const int kind = wordKind(word);
    return kind == kTimeSettingWord || kind == kRangeSettingWord;
}

bool isZeroWord(const Word48 &word)
{
    return record2Int64(word) == 0;
}

Measurement decodeMeasurement(const Word48 &word)
{
    const std::uint64_t w = record2Int64(word);
    Measurement m;
    m.Rh_int = static_cast<std::uint16_t>(kRhInt.take(w));
    m.T_Int = static_cast<std::uint16_t>(kTInt.take(w));
    m.Rh_ext = static_cast<std::uint16_t>(kRhExt.take(w));
    m.T_ext = static_cast<std::uint16_t>(kTExt.take(w));
    m.RangeChecking = rangeCheckingBit(word);
    return m;
}

ServiceWord decodeServiceWord(const Word48 &word)
{
    const std::uint64_t w = record2Int64(word);
    ServiceWord s;
    s.Flags = wordKind(word);
    s.minute = static_cast<std::uint16_t>(kMinute.take(w));
    s.Day = static_cast<std::uint16_t>(kDay.take(w));
    s.Ranges = static_cast<std::uint16_t>(kRanges.take(w));
    s.RangeChecking = rangeCheckingBit(word);
    return s;
}

DateTime record2DateTime(const Word48 &word)
{
    return min2date(decodeServiceWord(word).deviceMinute());
}

Word48 encodeMeasurement(const Measurement &m)
{
    return toWord(kFlags.place(kMeasurementWord) | kRangeChecking.place(m.RangeChecking ? 1 : 0)
                  | kRhInt.place(m.Rh_int) | kTInt.place(m.T_Int) | kRhExt.place(m.Rh_ext) | kTExt.place(m.T_ext));
}

Word48 encodeServiceWord(const ServiceWord &s)
{
    return toWord(kFlags.place(static_cast<std::uint64_t>(s.Flags)) | kRangeChecking.place(s.RangeChecking ? 1 : 0)
                  | kMinute.place(s.minute) | kDay.place(s.Day) | kRanges.place(s.Ranges));
}

ServiceWord serviceWordAt(int kind, DeviceMinute minute, std::uint16_t ranges, bool rangeChecking)
{
    ServiceWord s;
    s.Flags = kind;
    s.minute = static_cast<std::uint16_t>(minute % kMinutesPerDay);
    s.Day = static_cast<std::uint16_t>(minute / kMinutesPerDay);
    s.Ranges = ranges;
    s.RangeChecking = rangeChecking;
    return s;
}

} // namespace th
