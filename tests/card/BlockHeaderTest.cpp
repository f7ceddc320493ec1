/*
 * Exercises the binary header that begins each block of the card data file and the data sectors
 * that follow it. The tests decode and re-encode a 512-byte header sector, pin the offset of each
 * field, and check that both lengths are read as signed 32-bit values. Every expected point count
 * follows (dataLength − 2·(blockLength − 1)) / 6, truncated toward zero. This matches data sectors
 * made of a 2-byte prefix followed by 6-byte words, 85 of which fill a sector exactly (2 + 6·85 =
 * 512).
 */
#include "card/BlockHeader.h"
#include "card/CardFileLayout.h"
#include "card/DataSector.h"

#include <gtest/gtest.h>

using namespace th;

TEST(BlockHeader, ExampleFirstSixteenBytes)
{
    // Only the first 16 bytes are set; every later byte of the sector stays zero.
    QByteArray sector(512, '\0');
    const char first[] = {0x01, char(0xAA), char(0xBB), char(0xCC), 0x5A, 0x02, 0, 0, 0x05, 0, 0, 0, 0, 0, 0, 0};
    sector.replace(0, 16, QByteArray(first, 16));
    ASSERT_TRUE(hasBlockMagic(sector));
    const BlockHeader h = decodeBlockHeader(sector);
    EXPECT_TRUE(h.hasMagic());
    // Worked: (602 − 2·(5 − 1)) / 6 = 594 / 6 = 99 points. Re-encoding must then reproduce the
    // same first 16 bytes exactly.
    EXPECT_EQ(h.dataLength, 602);
    EXPECT_EQ(h.blockLength, 5);
    EXPECT_FALSE(h.isRecorded());
    EXPECT_EQ(h.dataPointCount(), 99);
    EXPECT_EQ(encodeBlockHeader(h).left(16), QByteArray(first, 16));
}

TEST(BlockHeader, DataPointCountIsSignedAndRoundsTowardZero)
{
    struct Case
    {
        std::int32_t dataLength;
        std::int32_t blockLength;
        std::int32_t points;
    };
    // Each expected value is the formula traced by hand. {0, 5} gives −8/6 = −1 and {0, −4} gives
    // +10/6 = 1, which shows signed arithmetic with truncation toward zero rather than flooring or
    // unsigned wraparound. The extreme pair is computed in 64 bits because 2·(INT32_MIN − 1)
    // overflows int32. The quotient, 1073741824, still fits, so dataPointCount must not overflow
    // on this input.
    const Case cases[] = {
        {602, 5, 99},
        {0, 5, -1}, // -8 / 6
        {0, 1, 0},
        {7, 1, 1},
        {-6, 1, -1},
        {0, 0, 0},  // +2 / 6
        {0, -4, 1}, // +10 / 6
        {2 + 6 * 85, 2, 85},
        {INT32_MAX, INT32_MIN,
         static_cast<std::int32_t>((std::int64_t{INT32_MAX} - 2 * (std::int64_t{INT32_MIN} - 1)) / 6)},
    };
    for (const Case &c : cases) {
        BlockHeader h;
        h.dataLength = c.dataLength;
        h.blockLength = c.blockLength;
        EXPECT_EQ(h.dataPointCount(), c.points) << c.dataLength << " " << c.blockLength;
    }
}

TEST(BlockHeader, FieldsRoundTripAtTheirOffsets)
{
    // 99 points exceed the 85 that fit in one data sector, so the block is one header sector plus
    // two data sectors. Its dataLength, 598, gives back 99 through the point formula: (598 − 4) /
    // 6.
    BlockHeader h = blockHeaderFor(99);
    EXPECT_EQ(h.blockLength, 3);
    EXPECT_EQ(h.dataLength, 2 * 2 + 6 * 99);
    // The flag value 0x81 must survive the round trip unchanged and must count as recorded.
    h.recordedFlag = 0x81;
    h.instrument.numberField = encodeNumberField(QStringLiteral("TH-01_____001234"));
    h.instrument.uid = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    h.instrument.productionDate = {0x20, 0x19, 0x03, 0x15};
    h.internalSensor.numberField = encodeNumberField(QStringLiteral("SI-IN_____001234"));
    h.internalSensor.uid = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    h.internalSensor.productionDate = {0x20, 0x18, 0x01, 0x02};
    h.externalSensor.numberField = encodeNumberField(QStringLiteral("SI-EX_____001234"));
    h.externalSensor.productionDate = {0x20, 0x17, 0x04, 0x05};
    h.startTime = {0x29, 0x8B, 0x20, 0x2E, 0xE2, 0x5D};
    h.endTime = {0x29, 0x8B, 0x20, 0x2E, 0xE5, 0x9F};

    const QByteArray sector = encodeBlockHeader(h);
    ASSERT_EQ(sector.size(), 512);
    EXPECT_EQ(decodeBlockHeader(sector), h);
    EXPECT_TRUE(decodeBlockHeader(sector).isRecorded());
    // The offsets pinned here are as follows. The instrument number text starts at 16 and its
    // production date fills 44–47. The internal sensor number starts at 48, its date fills 64–67
    // and its uid starts at 68. The external sensor number starts at 80 and its date ends at 99.
    // The start time begins at 112 and the end time ends at 133. Everything from 134 to the end of
    // the sector is zero.
    EXPECT_EQ(sector.mid(16, 5), QByteArray("TH-01"));
    EXPECT_EQ(static_cast<std::uint8_t>(sector.at(44)), 0x20);
    EXPECT_EQ(static_cast<std::uint8_t>(sector.at(47)), 0x15);
    EXPECT_EQ(sector.mid(48, 5), QByteArray("SI-IN"));
    EXPECT_EQ(static_cast<std::uint8_t>(sector.at(64)), 0x20);
    EXPECT_EQ(static_cast<std::uint8_t>(sector.at(67)), 0x02);
    EXPECT_EQ(static_cast<std::uint8_t>(sector.at(68)), 21);
    EXPECT_EQ(sector.mid(80, 5), QByteArray("SI-EX"));
    EXPECT_EQ(static_cast<std::uint8_t>(sector.at(99)), 0x05);
    EXPECT_EQ(static_cast<std::uint8_t>(sector.at(112)), 0x29);
    EXPECT_EQ(static_cast<std::uint8_t>(sector.at(133)), 0x9F);
    EXPECT_EQ(sector.mid(134), QByteArray(512 - 134, '\0'));
}

TEST(BlockHeader, LengthsAreReadAsSigned)
{
    BlockHeader h = blockHeaderFor(1);
    h.blockLength = -1;
    h.dataLength = INT32_MIN;
    const QByteArray sector = encodeBlockHeader(h);
    // blockLength occupies bytes 8–11, where −1 is encoded as four 0xFF bytes. Both lengths must
    // decode back with their sign intact.
    EXPECT_EQ(sector.mid(8, 4), QByteArray(4, char(0xFF)));
    EXPECT_EQ(decodeBlockHeader(sector).blockLength, -1);
    EXPECT_EQ(decodeBlockHeader(sector).dataLength, INT32_MIN);
}

TEST(BlockHeader, ShortOrForeignSectorsAreNoHeaders)
{
    // Four inputs are rejected: an all-zero sector, a valid header cut to 100 bytes, an empty
    // array, and a header whose first four bytes are reversed. So the magic is compared byte by
    // byte in order, and a truncated sector does not count as a header.
    EXPECT_FALSE(hasBlockMagic(QByteArray(512, '\0')));
    EXPECT_FALSE(hasBlockMagic(encodeBlockHeader(blockHeaderFor(1)).left(100)));
    EXPECT_FALSE(decodeBlockHeader(QByteArray()).hasMagic());
    QByteArray reversed = encodeBlockHeader(blockHeaderFor(1));
    reversed.replace(0, 4, QByteArray("\xCC\xBB\xAA\x01", 4));
    EXPECT_FALSE(hasBlockMagic(reversed));
}

TEST(DataSector, WordsFollowTwoBytePrefix)
{
    QList<Word48> words;
    for (int k = 0; k < 85; ++k)
        words.append({static_cast<std::uint8_t>(k), 1, 2, 3, 4, static_cast<std::uint8_t>(k)});
    // The 16-bit prefix is written little-endian, so 0x0201 becomes bytes 01 02. Word k starts at
    // byte 2 + 6k, so word 84 starts at 506 and its last byte is 511, the last byte of the sector.
    const QByteArray sector = encodeDataSector(0x0201, words);
    ASSERT_EQ(sector.size(), 512);
    EXPECT_EQ(sector.left(2), QByteArray("\x01\x02"));
    for (int k = 0; k < 85; ++k)
        EXPECT_EQ(dataWordAt(sector, k), words.at(k)) << k;
    EXPECT_EQ(static_cast<std::uint8_t>(sector.at(2 + 6 * 84)), 84);
    EXPECT_EQ(static_cast<std::uint8_t>(sector.at(511)), 84);

    // When fewer words are given than fit, the unused tail is zero and reads back as a zero word.
    // Reading a word beyond the end of a short array, here 10 bytes, also gives a zero word rather
    // than failing.
    const QByteArray partial = encodeDataSector(0, words.mid(0, 3));
    EXPECT_EQ(dataWordAt(partial, 2), words.at(2));
    EXPECT_TRUE(isZeroWord(dataWordAt(partial, 3)));
    EXPECT_TRUE(isZeroWord(dataWordAt(partial.left(10), 3)));
}
