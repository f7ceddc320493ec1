/*
 * Tests the 48-bit card words. Six bytes are read big-endian into an integer, and the first byte
 * gives the word kind and the range-checking flag. Measurement and service (time-setting) words
 * are decoded, encoded and round-tripped. Two fixed example words anchor the expected field
 * values, and the other tests check field widths, that each field keeps to its own bits, and how a
 * minute count past one day carries into the date.
 */
#include "card/CardWord.h"

#include <gtest/gtest.h>

using namespace th;

namespace {

const Word48 kMeasurementExample{0x18, 0x63, 0x41, 0x63, 0x5D, 0xC8};
const Word48 kTimeSettingExample{0x29, 0x8B, 0x20, 0x2E, 0xE2, 0x5D};

} // namespace

TEST(CardWord, Record2Int64ReadsSixBytesBigEndian)
{
    EXPECT_EQ(record2Int64(kMeasurementExample), 0x186341635DC8ULL);
    // All six bytes fit below 2^48, so the all-0xFF word reads as 0xFFFFFFFFFFFF with nothing
    // above bit 47.
    EXPECT_EQ(record2Int64({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0xFFFFFFFFFFFFULL);
    EXPECT_EQ(record2Int64({0, 0, 0, 0, 0, 1}), 1ULL);
}

TEST(CardWord, KindAndRangeCheckingBitComeFromFirstByte)
{
    struct Case
    {
        Word48 word;
        int kind;
        bool rangeChecking;
    };
    const Case cases[] = {
        {kMeasurementExample, kMeasurementWord, true},
        {kTimeSettingExample, kTimeSettingWord, true},
        {{0x30, 0, 0, 0, 0, 0}, kRangeSettingWord, false},
        {{0, 0, 0, 0, 0, 0}, 0, false},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 15, true},
        {{0x17, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kMeasurementWord, false},
    };
    // In these cases 0x17 and 0x18 share the measurement kind but differ in the 0x08 bit of the
    // first byte, and that bit alone decides the range-checking flag.
    for (const Case &c : cases) {
        EXPECT_EQ(wordKind(c.word), c.kind) << record2Int64(c.word);
        EXPECT_EQ(rangeCheckingBit(c.word), c.rangeChecking) << record2Int64(c.word);
    }
    EXPECT_TRUE(isZeroWord({0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(isZeroWord({0, 0, 0, 0, 0, 1}));
    // The all-ones word has kind 15 and is still not a service word, so a non-zero kind on its own
    // does not make a service word.
    EXPECT_FALSE(isServiceWord({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(isServiceWord(kMeasurementExample));
    EXPECT_TRUE(isServiceWord(kTimeSettingExample));
}

TEST(CardWord, MeasurementExampleFields)
{
    const Measurement m = decodeMeasurement(kMeasurementExample);
    EXPECT_EQ(m.Rh_int, 456);
    EXPECT_EQ(m.T_Int, 215);
    EXPECT_EQ(m.Rh_ext, 523);
    EXPECT_EQ(m.T_ext, 198);
    EXPECT_TRUE(m.RangeChecking);
}

TEST(CardWord, MeasurementFieldsAreUnsignedAtFullWidth)
{
    // 1023 and 0x7FF are the largest 10-bit and 11-bit values, so these are the widest values the
    // fields carry; decoding them unchanged shows none is read as signed.
    Measurement top{1023, 0x7FF, 1023, 0x7FF, false};
    const Measurement decoded = decodeMeasurement(encodeMeasurement(top));
    EXPECT_EQ(decoded, top);
    EXPECT_EQ(decodeMeasurement(encodeMeasurement({0, 0, 0, 0, false})), (Measurement{0, 0, 0, 0, false}));
    // Each field stays in its own bits: setting one leaves the others zero.
    EXPECT_EQ(decodeMeasurement(encodeMeasurement({0, 0x7FF, 0, 0, false})), (Measurement{0, 0x7FF, 0, 0, false}));
    EXPECT_EQ(decodeMeasurement(encodeMeasurement({0, 0, 0, 0x7FF, false})), (Measurement{0, 0, 0, 0x7FF, false}));
    // Bit 42 is not part of any field.
    const Measurement withBit42 = decodeMeasurement({0x14, 0, 0, 0, 0, 0});
    EXPECT_EQ(withBit42, (Measurement{0, 0, 0, 0, false}));
}

TEST(CardWord, EncodedMeasurementExampleGivesItsBytes)
{
    EXPECT_EQ(encodeMeasurement({456, 215, 523, 198, true}), kMeasurementExample);
}

TEST(CardWord, TimeSettingExample)
{
    const ServiceWord s = decodeServiceWord(kTimeSettingExample);
    EXPECT_EQ(s.Flags, kTimeSettingWord);
    EXPECT_EQ(s.minute, 605);
    EXPECT_EQ(s.Day, 1500);
    EXPECT_EQ(s.Ranges, 0x3164);
    EXPECT_TRUE(s.RangeChecking);
    // Day 1500 and minute 605 give 1500 * 1440 + 605 = 2,160,605, and the date is 2019-02-09 at
    // 10:05 because 605 = 10 * 60 + 5.
    EXPECT_EQ(s.deviceMinute(), 1500u * 1440u + 605u);
    EXPECT_EQ(fromDateTime(record2DateTime(kTimeSettingExample)), QDateTime(QDate(2019, 2, 9), QTime(10, 5)));
    EXPECT_EQ(encodeServiceWord(s), kTimeSettingExample);
    // serviceWordAt takes the total minute 2,160,605 and splits it back into Day 1500 and minute
    // 605.
    EXPECT_EQ(serviceWordAt(kTimeSettingWord, 1500 * 1440 + 605, 0x3164, true), s);
}

TEST(CardWord, MinuteOfDayAbove1439CarriesIntoNextDay)
{
    ServiceWord s;
    s.Day = 1500;
    // 1470 minutes is one day plus 30, so both the device minute and the date move to the next day
    // at 00:30 while the stored minute stays 1470.
    s.minute = 1440 + 30;
    EXPECT_EQ(s.deviceMinute(), 1501u * 1440u + 30u);
    const Word48 word = encodeServiceWord(s);
    EXPECT_EQ(fromDateTime(record2DateTime(word)), QDateTime(QDate(2019, 2, 10), QTime(0, 30)));
    // 2047, the largest 11-bit value, survives the round trip even though it is more than a day's
    // minutes.
    s.minute = 2047;
    EXPECT_EQ(decodeServiceWord(encodeServiceWord(s)).minute, 2047);
}

TEST(CardWord, TimeWordIgnoresBitsAboveDay)
{
    // Kind and ranges bits do not move the time.
    const Word48 plain = encodeServiceWord({0, 605, 1500, 0, false});
    EXPECT_EQ(record2DateTime(plain), record2DateTime(kTimeSettingExample));
    // An all-zero word still yields a date value, 42005.0, and not an error.
    EXPECT_EQ(record2DateTime({0, 0, 0, 0, 0, 0}), 42005.0);
}
