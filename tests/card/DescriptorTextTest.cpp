/*
 * Tests the text and binary forms of card descriptors. It covers the 16-byte number field (ten
 * name bytes, then six serial bytes) rendered to and parsed from text, and the 12-byte UID shown
 * as hex. It also covers BCD production dates with a year shift and the byte layout of instrument
 * and sensor descriptors in a 64-byte sector. The field helper builds number fields as the card
 * stores them, zero-padded.
 */
#include "card/Descriptor.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

using namespace th;

namespace {

NumberField field(const char *name, std::array<std::uint8_t, 6> serial)
{
    // Name bytes stop at ten or at the terminating zero, whichever comes first, and the rest stay
    // zero.
    NumberField f{};
    for (std::size_t i = 0; i < 10 && name[i] != '\0'; ++i)
        f[i] = static_cast<std::uint8_t>(name[i]);
    for (std::size_t i = 0; i < 6; ++i)
        f[10 + i] = serial[i];
    return f;
}

} // namespace

TEST(DescriptorText, NumberStrings)
{
    struct Case
    {
        NumberField field;
        QString text;
    };
    // Unused name positions and the space in "A B" both show as '_', and serial bytes 0 to 9 show
    // as their digits.
    const Case cases[] = {
        {field("TH-01", {0, 0, 1, 2, 3, 4}), QStringLiteral("TH-01_____001234")},
        {field("ABCDEFGHIJ", {9, 8, 7, 6, 5, 4}), QStringLiteral("ABCDEFGHIJ987654")},
        {field("", {0, 0, 0, 0, 0, 1}), QStringLiteral("__________000001")},
        {field("A B", {0, 0, 0, 0, 0, 0}), QStringLiteral("A_B_______000000")},
        // Bytes of 0x30 and up are taken as they stand; 0x0A turns into ":".
        {field("X", {0x0A, 0x30, 0x39, 0x41, 0x2F, 0xFF}), QStringLiteral("X_________:09A_") + QChar(0xFF)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(getNumberString(c.field), c.text);
}

TEST(DescriptorText, NumberStringStopsAtFirstZeroAndMapsBytesToLatin1)
{
    NumberField f = field("AB", {0, 0, 0, 0, 0, 0});
    f[3] = 'Z'; // after the zero byte at 2: not part of the name
    EXPECT_EQ(getNumberString(f), QStringLiteral("AB________000000"));
    // 0xC0 and 0xFF come out as the same Latin-1 code points, byte for byte, with no UTF-8
    // decoding.
    NumberField high = field("\xC0\xFF", {0, 0, 0, 0, 0, 0});
    const QString text = getNumberString(high);
    EXPECT_EQ(text.at(0).unicode(), 0xC0);
    EXPECT_EQ(text.at(1).unicode(), 0xFF);
    EXPECT_EQ(text.size(), 16);
}

TEST(DescriptorText, NumberFieldEncodingRoundTrips)
{
    for (const char *number : {"TH-01_____001234", "ABCDEFGHIJ987654", "__________000001", "TH_1______12:456"}) {
        const QString text = QString::fromLatin1(number);
        // Each text parses into a field and renders back the same, including the '_' padding and
        // the ':' serial byte.
        EXPECT_EQ(getNumberString(encodeNumberField(text)), text) << number;
    }
    EXPECT_EQ(encodeNumberField(QStringLiteral("TH-01_____001234")), field("TH-01", {0, 0, 1, 2, 3, 4}));
}

TEST(DescriptorText, UidText)
{
    // Each of the 12 UID bytes becomes two upper-case hex digits, 24 characters in all.
    EXPECT_EQ(getUIDString({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x00, 0x11, 0x22, 0x33}),
              QStringLiteral("0123456789ABCDEF00112233"));
}

TEST(DescriptorText, DateTexts)
{
    struct Case
    {
        BcdDate date;
        int shift;
        const char *text;
    };
    // From the cases: the shift is added to the two-digit year with no wrap, so 99 + 2 gives
    // "20101". The non-BCD year byte 0x1A reads as -1, so a shift of 2 gives "2001". Day and month
    // print as their hex digits, so 0x3F shows as "3F".
    const Case cases[] = {
        {{0x20, 0x19, 0x03, 0x15}, 0, "15/03/2019"},  {{0x20, 0x19, 0x03, 0x15}, 2, "15/03/2021"},
        {{0x20, 0x99, 0x12, 0x31}, 2, "31/12/20101"}, {{0x20, 0x1A, 0x01, 0x01}, 0, "01/01/20-1"},
        {{0x20, 0x1A, 0x01, 0x01}, 2, "01/01/2001"},  {{0x20, 0x00, 0x01, 0x01}, 0, "01/01/2000"},
        {{0x20, 0x05, 0x01, 0x01}, 2, "01/01/2007"},  {{0x20, 0x19, 0x1B, 0x3F}, 0, "3F/1B/2019"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(getDataString(c.date, c.shift), QString::fromLatin1(c.text)) << c.text;
}

TEST(DescriptorText, BcdDateEncoding)
{
    EXPECT_EQ(encodeBcdDate(QDate(2019, 3, 15)), (BcdDate{0x20, 0x19, 0x03, 0x15}));
    EXPECT_EQ(encodeBcdDate(QDate(2009, 12, 1)), (BcdDate{0x20, 0x09, 0x12, 0x01}));
}

TEST(Descriptor, InstrumentAndSensorKeepUidAndDateInOppositeOrder)
{
    // Each byte holds its own index, so a decoded value shows the offset it came from.
    QByteArray sector(64, '\0');
    for (int i = 0; i < 64; ++i)
        sector[i] = static_cast<char>(i);
    // With 32-byte descriptors, the instrument keeps its number in bytes 0-15, UID in 16-27 and
    // date in 28-31; the sensor at 32 keeps its number in 32-47, date in 48-51 and UID in 52-63.
    const Descriptor instrument = decodeDescriptor(sector, 0, DescriptorOrder::Instrument);
    const Descriptor sensor = decodeDescriptor(sector, 32, DescriptorOrder::Sensor);
    EXPECT_EQ(instrument.numberField[0], 0);
    EXPECT_EQ(instrument.uid[0], 16);
    EXPECT_EQ(instrument.productionDate, (BcdDate{28, 29, 30, 31}));
    EXPECT_EQ(sensor.numberField[15], 47);
    EXPECT_EQ(sensor.productionDate, (BcdDate{48, 49, 50, 51}));
    EXPECT_EQ(sensor.uid[0], 52);
    EXPECT_EQ(sensor.uid[11], 63);

    QByteArray written(64, '\0');
    encodeDescriptor(written, 0, DescriptorOrder::Instrument, instrument);
    encodeDescriptor(written, 32, DescriptorOrder::Sensor, sensor);
    // Encoding both back gives the original sector, so decoding and encoding use the same two
    // layouts.
    EXPECT_EQ(written, sector);
}

TEST(Descriptor, ProductionDateAndMinute)
{
    Descriptor d;
    d.productionDate = {0x20, 0x19, 0x02, 0x09};
    EXPECT_EQ(d.productionDay(), QDate(2019, 2, 9));
    // 2019-02-09 is day 1500, the same day count the time-setting word uses, multiplied by 1440
    // minutes.
    EXPECT_EQ(d.productionMinute(), 1500u * 1440u);
    EXPECT_EQ(d.productionDateText(), QStringLiteral("09/02/2019"));
    // The recheck date is the production date with the year moved on by 2.
    EXPECT_EQ(d.recheckDateText(), QStringLiteral("09/02/2021"));
    // 0x13 is no valid month, so the day is invalid and the minute conversion throws.
    d.productionDate = {0x20, 0x19, 0x13, 0x01};
    EXPECT_FALSE(d.productionDay().isValid());
    EXPECT_THROW(d.productionMinute(), ConversionError);
}
