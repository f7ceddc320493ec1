/*
 * Checks the range-mask helpers. They turn a four-bit mask into the bounds of its first run of set
 * bits for temperature or humidity, and format those bounds as five-character text. They also pack
 * and unpack both sensor sides' masks in a 16-bit word, and measure how far a reading in tenths
 * lies outside the bounds.
 */
#include "card/RangeMask.h"

#include <gtest/gtest.h>

using namespace th;

// Bits 0 to 3 select consecutive sub-ranges, and only the lowest run of set bits counts.
// Temperature mask 5 (bits 0 and 2) gives just 2-8, mask 13 (bits 0, 2 and 3) also gives 2-8, and
// mask 12 gives 15-30. Mask 0 gives 0-0.
TEST(RangeMask, BoundsOfFirstRunOfSetBits)
{
    struct Case
    {
        RangeKind kind;
        int mask;
        RangeBounds bounds;
    };
    const Case cases[] = {
        {RangeKind::Temperature, 0, {0, 0}},   {RangeKind::Temperature, 1, {2, 8}},
        {RangeKind::Temperature, 2, {8, 15}},  {RangeKind::Temperature, 4, {15, 25}},
        {RangeKind::Temperature, 5, {2, 8}},   {RangeKind::Temperature, 6, {8, 25}},
        {RangeKind::Temperature, 8, {25, 30}}, {RangeKind::Temperature, 15, {2, 30}},
        {RangeKind::Temperature, 13, {2, 8}},  {RangeKind::Temperature, 12, {15, 30}},
        {RangeKind::Humidity, 0, {0, 0}},      {RangeKind::Humidity, 1, {30, 40}},
        {RangeKind::Humidity, 3, {30, 50}},    {RangeKind::Humidity, 6, {40, 60}},
        {RangeKind::Humidity, 8, {60, 75}},    {RangeKind::Humidity, 15, {30, 75}},
    };
    for (const Case &c : cases) {
        const RangeBounds b = mask2bounds(c.kind, c.mask);
        EXPECT_EQ(b.lower, c.bounds.lower) << c.mask << (c.kind == RangeKind::Humidity ? " humidity" : " temperature");
        EXPECT_EQ(b.upper, c.bounds.upper) << c.mask << (c.kind == RangeKind::Humidity ? " humidity" : " temperature");
    }
}

// Each bound fills two characters and is right-aligned with a space, so 2-8 becomes " 2-8 " while
// 15-25 is already five characters.
TEST(RangeMask, RangeTextIsPaddedToFiveCharacters)
{
    struct Case
    {
        RangeKind kind;
        int mask;
        const char *text;
    };
    const Case cases[] = {
        {RangeKind::Temperature, 1, " 2-8 "},  {RangeKind::Temperature, 0, " 0-0 "},
        {RangeKind::Temperature, 2, " 8-15"},  {RangeKind::Temperature, 6, " 8-25"},
        {RangeKind::Temperature, 4, "15-25"},  {RangeKind::Temperature, 8, "25-30"},
        {RangeKind::Temperature, 15, " 2-30"}, {RangeKind::Humidity, 1, "30-40"},
        {RangeKind::Humidity, 15, "30-75"},    {RangeKind::Humidity, 0, " 0-0 "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(getRangeString(c.kind, c.mask), QString::fromLatin1(c.text)) << c.mask;
}

// rangeWord must rebuild the same word from the four masks, so packing and unpacking are checked
// as inverses.
TEST(RangeMask, MasksOfRangeWord)
{
    const std::uint16_t ranges = 0x3164;
    EXPECT_EQ(rangeMask(ranges, SensorSide::Internal, RangeKind::Temperature), 4);
    EXPECT_EQ(rangeMask(ranges, SensorSide::Internal, RangeKind::Humidity), 6);
    EXPECT_EQ(rangeMask(ranges, SensorSide::External, RangeKind::Temperature), 1);
    EXPECT_EQ(rangeMask(ranges, SensorSide::External, RangeKind::Humidity), 3);
    EXPECT_EQ(getRangeString(RangeKind::Temperature, rangeMask(ranges, SensorSide::Internal, RangeKind::Temperature)),
              QStringLiteral("15-25"));
    EXPECT_EQ(getRangeString(RangeKind::Humidity, rangeMask(ranges, SensorSide::Internal, RangeKind::Humidity)),
              QStringLiteral("40-60"));
    EXPECT_EQ(getRangeString(RangeKind::Humidity, rangeMask(ranges, SensorSide::External, RangeKind::Humidity)),
              QStringLiteral("30-50"));
    EXPECT_EQ(rangeWord(4, 6, 1, 3), ranges);
}

TEST(RangeMask, TemperatureMaskIgnoresHumidityNibble)
{
    // A byte of F0: humidity mask 15, temperature mask 0.
    const std::uint16_t ranges = 0xF0F0;
    // Both sides of this word carry the same byte, so either side gives the same two texts.
    for (SensorSide side : {SensorSide::Internal, SensorSide::External}) {
        EXPECT_EQ(getRangeString(RangeKind::Temperature, rangeMask(ranges, side, RangeKind::Temperature)),
                  QStringLiteral(" 0-0 "));
        EXPECT_EQ(getRangeString(RangeKind::Humidity, rangeMask(ranges, side, RangeKind::Humidity)),
                  QStringLiteral("30-75"));
    }
    // Only the nibble counts when a wider value is given.
    EXPECT_EQ(mask2bounds(RangeKind::Temperature, 0xF1), (RangeBounds{2, 8}));
}

// Bounds are inclusive, and the excess is the distance in tenths to the bound that was crossed.
// For mask 4 (15-25 °C), 149 gives 1, 120 gives 150 - 120 = 30 and -5 gives 155. Mask 0x14 reads
// as 4, so 999 gives 999 - 250 = 749. A reading of 0 or a mask of 0 gives no excess.
TEST(RangeMask, OutOfRangeIsStrictAndSkipsZeroReadingsAndEmptyMasks)
{
    struct Case
    {
        RangeKind kind;
        int mask;
        int tenths;
        int excess; // tenths beyond the crossed bound
    };
    const Case cases[] = {
        {RangeKind::Temperature, 4, 200, 0}, // 15-25 °C
        {RangeKind::Temperature, 4, 150, 0}, // on the lower bound
        {RangeKind::Temperature, 4, 250, 0}, // on the upper bound
        {RangeKind::Temperature, 4, 149, 1},  {RangeKind::Temperature, 4, 251, 1},
        {RangeKind::Temperature, 4, 120, 30}, {RangeKind::Temperature, 4, 0, 0},        // 0 is no value
        {RangeKind::Temperature, 4, -5, 155}, {RangeKind::Temperature, 1, -5, 25},      // below 2 °C
        {RangeKind::Temperature, 0, 999, 0},                                            // no range set
        {RangeKind::Temperature, 0, 300, 0},  {RangeKind::Temperature, 0x14, 999, 749}, // only the nibble counts
        {RangeKind::Humidity, 6, 399, 1},                                               // 40-60 %
        {RangeKind::Humidity, 6, 600, 0},     {RangeKind::Humidity, 6, 601, 1},
        {RangeKind::Humidity, 1, 401, 1},                                         // 30-40 %
        {RangeKind::Humidity, 1, 400, 0},     {RangeKind::Humidity, 15, 760, 10}, // 30-75 %
    };
    // isOutOfRange must agree with a positive excess in every case.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.tenths << " mask " << c.mask);
        EXPECT_EQ(rangeExcess(c.kind, c.mask, c.tenths), c.excess);
        EXPECT_EQ(isOutOfRange(c.kind, c.mask, c.tenths), c.excess > 0);
    }
}
