/*
 * Tests MinuteRecord's 16-byte slot form: encoding and decoding of its little-endian fields,
 * minute 0 marking an empty slot, the last byte always written as zero, encodeAll, and the range
 * alarm helpers.
 */
#include "database/MinuteRecord.h"

#include <gtest/gtest.h>

using namespace th;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

struct RecordCase
{
    const char *name;
    // The spaces only group the fields; QByteArray::fromHex skips characters that are not hex
    // digits.
    const char *bytes; // 16 bytes as hex
    MinuteRecord record;
};

// The bytes hold the 32-bit minute, the 16-bit range word, four 16-bit readings, the
// range-checking byte and a zero byte. For example, "04030201" gives minute 0x01020304 and "e703"
// gives 999.
const RecordCase kRecordCases[] = {
    {"all fields little-endian",
     "04030201 3412 e703 ea00 2003 6501 01 00",
     {0x01020304u, 0x1234, 999, 234, 800, 357, 1}},
    {"eleven-bit temperature kept as stored",
     "40e20100 0000 0000 ff07 0000 0004 00 00",
     {123456, 0, 0, 2047, 0, 1024, 0}},
    {"readers take values as signed", "01000000 ffff fbff 0080 ffff ff7f 01 00", {1, 0xFFFF, -5, -32768, -1, 32767, 1}},
    {"empty slot", "00000000 0000 0000 0000 0000 0000 00 00", {}},
};

} // namespace

TEST(MinuteRecord, EncodesAndDecodesItsSixteenBytes)
{
    for (const RecordCase &c : kRecordCases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = hex(c.bytes);
        ASSERT_EQ(bytes.size(), MinuteRecord::kSize);
        // Each case is checked both ways: encoding the record must give exactly these bytes, and
        // decoding the bytes must give the record.
        EXPECT_EQ(c.record.encode().toHex(' '), bytes.toHex(' '));
        EXPECT_EQ(MinuteRecord::decode(bytes.constData()), c.record);
    }
}

TEST(MinuteRecord, MinuteZeroIsEmptyWhateverTheOtherBytes)
{
    const QByteArray bytes = hex("00000000 ffff 1100 2200 3300 4400 01 7f");
    const MinuteRecord r = MinuteRecord::decode(bytes.constData());
    EXPECT_TRUE(r.isEmpty());
    // decode still fills the other fields; isEmpty looks at the minute alone.
    EXPECT_EQ(r.Rh_ext, 0x11);
    EXPECT_FALSE(MinuteRecord::decode(hex("01000000 0000 0000 0000 0000 0000 00 00").constData()).isEmpty());
}

TEST(MinuteRecord, LastByteIsAlwaysWrittenAsZero)
{
    const QByteArray bytes = hex("05000000 0100 0200 0300 0400 0500 01 ff");
    // The 0xff in that byte does not survive a decode followed by an encode.
    EXPECT_EQ(MinuteRecord::decode(bytes.constData()).encode().at(MinuteRecord::kZeroOffset), 0);
}

TEST(MinuteRecord, EncodeAllLaysRecordsEndToEnd)
{
    const MinuteRecord records[] = {kRecordCases[0].record, kRecordCases[1].record, kRecordCases[2].record};
    const QByteArray all = MinuteRecord::encodeAll(records);
    ASSERT_EQ(all.size(), 3 * MinuteRecord::kSize);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(all.mid(i * MinuteRecord::kSize, MinuteRecord::kSize), records[i].encode()) << i;
    EXPECT_TRUE(MinuteRecord::encodeAll({}).isEmpty());
}

TEST(MinuteRecord, TheAlarmNeedsRangeCheckingAndUsesTheSensorsOwnByteAndFields)
{
    MinuteRecord r;
    r.minute = 1;
    r.rangeWord = rangeWord(4, 2, 1, 1); // internal 15-25 °C, 40-50 %; external 2-8 °C, 30-40 %
    r.T_Int = 260;
    r.Rh_int = 450;
    r.T_ext = 50;
    r.Rh_ext = 420;
    r.rangeChecking = 1;
    EXPECT_TRUE(r.rangeCheckingOn());
    // Internal temperature 26.0 is 10 tenths above 25, and external humidity 42.0 is 20 tenths
    // above 40. The other two readings lie inside their ranges.
    EXPECT_EQ(r.alarmExcess(SensorSide::Internal, RangeKind::Temperature), 10);
    EXPECT_EQ(r.alarmExcess(SensorSide::Internal, RangeKind::Humidity), 0);
    EXPECT_EQ(r.alarmExcess(SensorSide::External, RangeKind::Temperature), 0);
    EXPECT_EQ(r.alarmExcess(SensorSide::External, RangeKind::Humidity), 20);
    // With range checking off, every excess is 0 whatever the readings.
    r.rangeChecking = 0;
    EXPECT_FALSE(r.rangeCheckingOn());
    EXPECT_EQ(r.alarmExcess(SensorSide::Internal, RangeKind::Temperature), 0);
    EXPECT_EQ(r.alarmExcess(SensorSide::External, RangeKind::Humidity), 0);
    // Only bit 0 of the flag counts.
    r.rangeChecking = 0x03;
    EXPECT_TRUE(r.rangeCheckingOn());
    r.rangeChecking = 0x02;
    EXPECT_FALSE(r.rangeCheckingOn());
}
