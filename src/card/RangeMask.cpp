/*
 * Converts between four-bit range masks, the bounds they stand for, and the 16-bit range word.
 * mask2bounds finds the interval, and getRangeString and rangeExcess build on it. rangeMask and
 * rangeWord take masks out of a word and put them into one, keeping only four bits of each.
 */
#include "card/RangeMask.h"

#include <array>

namespace th {

namespace {

constexpr int kMaskBits = 4;
constexpr std::array<int, kMaskBits + 1> kTemperatureBounds{2, 8, 15, 25, 30};
constexpr std::array<int, kMaskBits + 1> kHumidityBounds{30, 40, 50, 60, 75};
constexpr int kRangeTextWidth = 5;
constexpr int kTenths = 10;

int nibble(int value)
{
    return value & 0x0F;
}

} // namespace

RangeBounds mask2bounds(RangeKind kind, int mask)
{
    mask = nibble(mask);
    if (mask == 0)
        return {};
    int first = 0;
    // The lowest set bit gives the lower bound. For example, temperature mask 0b0110 gives first 1
    // and end 3, so the bounds are 8 and 25. Only the first run of set bits counts: 0b1011 gives 2
    // to 15.
    while ((mask & (1 << first)) == 0)
        ++first;
    int end = first;
    // end stops at kMaskBits, so bounds[end] stays within the five bounds.
    while (end < kMaskBits && (mask & (1 << end)) != 0)
        ++end;
    const auto &bounds = kind == RangeKind::Temperature ? kTemperatureBounds : kHumidityBounds;
    return {bounds[static_cast<std::size_t>(first)], bounds[static_cast<std::size_t>(end)]};
}

QString getRangeString(RangeKind kind, int mask)
{
    const RangeBounds b = mask2bounds(kind, mask);
    QString text = QStringLiteral("%1-%2").arg(b.lower).arg(b.upper);
    // "2-8" gets a blank on each side and "8-15" one blank in front; texts of five characters or
    // more are left as they are.
    if (text.size() < kRangeTextWidth - 1)
        text = QLatin1Char(' ') + text + QLatin1Char(' ');
    else if (text.size() < kRangeTextWidth)
        text.prepend(QLatin1Char(' '));
    return text;
}

int rangeExcess(RangeKind kind, int mask, int tenths)
{
    if (tenths == 0 || nibble(mask) == 0)
        return 0;
    const RangeBounds bounds = mask2bounds(kind, mask);
    // Bounds are whole units and readings are tenths. Humidity mask bit 0 is 30-40, so a reading
    // of 412 exceeds it by 12.
    if (tenths > kTenths * bounds.upper)
        return tenths - kTenths * bounds.upper;
    if (tenths < kTenths * bounds.lower)
        return kTenths * bounds.lower - tenths;
    return 0;
}

int rangeMask(std::uint16_t ranges, SensorSide side, RangeKind kind)
{
    const int byte = side == SensorSide::Internal ? (ranges & 0xFF) : (ranges >> 8);
    return kind == RangeKind::Temperature ? nibble(byte) : nibble(byte >> 4);
}

std::uint16_t rangeWord(int internalTemperature, int internalHumidity, int externalTemperature, int externalHumidity)
{
    const int low = nibble(internalTemperature) | (nibble(internalHumidity) << 4);
    const int high = nibble(externalTemperature) | (nibble(externalHumidity) << 4);
    return static_cast<std::uint16_t>(low | (high << 8));
}

} // namespace th
