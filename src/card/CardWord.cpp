/*
 * Builds and reads the 6-byte card words with the wordfield layout. Each encoder ORs masked fields
 * into one 48-bit number, which toWord splits into bytes.
 */
#include "card/CardWord.h"

namespace th {

using namespace wordfield;

namespace {

Word48 toWord(std::uint64_t w)
{
    Word48 word{};
    // Fills from the last byte backwards, lowest byte first, so word[0] gets bits 40-47: the kind
    // nibble and the range checking bit.
    for (int i = 5; i >= 0; --i) {
        word[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(w & 0xFF);
        w >>= 8;
    }
    return word;
}

} // namespace

DateTime record2DateTime(const Word48 &word)
{
    return min2date(decodeServiceWord(word).deviceMinute());
}

Word48 encodeMeasurement(const Measurement &m)
{
    // The kind is always kMeasurementWord, so the top nibble marks a reading.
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
    // Device minute 3000 gives Day 2 and minute 120, since 2 × 1440 = 2880.
    s.minute = static_cast<std::uint16_t>(minute % kMinutesPerDay);
    s.Day = static_cast<std::uint16_t>(minute / kMinutesPerDay);
    s.Ranges = ranges;
    s.RangeChecking = rangeChecking;
    return s;
}

} // namespace th
