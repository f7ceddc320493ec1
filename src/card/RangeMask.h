#pragma once

#include <QString>

#include <cstdint>

// Range masks: four bits, bit b standing for the interval between bound b and
// bound b + 1 of the temperature or humidity bounds. A range word holds the
// internal sensor's masks in its low byte and the external sensor's in its
// high byte; temperature in the low nibble, humidity in the high nibble.
namespace th {

enum class RangeKind { Temperature, Humidity };
enum class SensorSide { Internal, External };

struct RangeBounds
{
    int lower = 0;
    int upper = 0;

    bool operator==(const RangeBounds &) const = default;
};

// The interval of the first run of set bits; 0 and 0 for an empty mask.
RangeBounds mask2bounds(RangeKind kind, int mask);
// "lower-upper", centred in five characters by blanks.
QString getRangeString(RangeKind kind, int mask);
// How far a reading in tenths lies beyond the bound of its mask that it
// crosses, in tenths; 0 when it is within. A reading of exactly 0 means "no
// value" and a mask of 0 "no range set": neither is ever out of range. A
// reading equal to a bound is within it.
int rangeExcess(RangeKind kind, int mask, int tenths);
inline bool isOutOfRange(RangeKind kind, int mask, int tenths)
{
    return rangeExcess(kind, mask, tenths) > 0;
}
// The 4-bit mask of one sensor and quantity in a range word.
int rangeMask(std::uint16_t ranges, SensorSide side, RangeKind kind);
// The range word that holds the four masks.
std::uint16_t rangeWord(int internalTemperature, int internalHumidity, int externalTemperature, int externalHumidity);

} // namespace th
