/*
 * Tests the reader of the card data file. Sector 0 holds an identifying text and a signed count of
 * the last used sector. The walk starts at sector 1 and jumps from each block header to the next
 * by that block's length. walkBytes runs the walk over an in-memory buffer, and the WalkEnd value
 * records why it stopped: used sectors covered, no blocks, a sector without magic, a bad block
 * length, a block running past the end of the file, or a short read. Test files are built with
 * CardFileBuilder and padded to a given size. The file-name overload is also checked for the paths
 * its errors name.
 */
#include "card/BlockWalk.h"
#include "card/CardFileBuilder.h"
#include "card/CardFileLayout.h"
#include "card/FileHeader.h"
#include "common/Errors.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace th;

namespace {

// Takes the bytes by value so the QBuffer has a QByteArray of its own to wrap. Both live only for
// this call, so walkBlocks must finish reading before it returns.
BlockWalk walkBytes(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return walkBlocks(buffer);
}

QList<qint64> headerSectors(const BlockWalk &walk)
{
    QList<qint64> sectors;
    for (const WalkedBlock &b : walk.blocks)
        sectors << b.headerSector;
    return sectors;
}

// Keeps a valid header with its magic but gives it any block length, which lets the walk cases
// damage one block.
BlockHeader headerWithLength(std::int32_t blockLength)
{
    BlockHeader h = blockHeaderFor(0);
    h.blockLength = blockLength;
    return h;
}

// Three good blocks of 3, 1 and 2 sectors at sectors 1, 4 and 5, then zeros.
CardFileBuilder threeBlocks()
{
    // 100 points need the header plus two data sectors (3), zero points need only the header (1),
    // and 85 points need the header plus one full data sector (2). Headers therefore land at 1,
    // 1+3=4 and 4+1=5, and the last used sector is 5+2−1=6.
    CardFileBuilder b;
    b.appendBlock(blockHeaderFor(100), QList<Word48>(100, Word48{0x10, 0, 0, 0, 0, 1}));
    b.appendBlock(blockHeaderFor(0), {});
    b.appendBlock(blockHeaderFor(85), QList<Word48>(85, Word48{0x10, 0, 0, 0, 0, 2}));
    return b;
}

} // namespace

TEST(FileHeader, ReadHeader0GivesUsedSectorsAndLeavesDeviceAtSectorOne)
{
    // The used-sector count is stored little-endian at bytes 496–499, where 1234 = 0x04D2. Sector
    // 0 ends at byte 512, and 'x' filler follows it.
    QByteArray bytes = encodeFileHeader(1234) + QByteArray(512, 'x');
    EXPECT_TRUE(hasHeaderText(bytes));
    EXPECT_EQ(bytes.left(44), QByteArray("TH_Data.bin - data file for ThermoHygrometer"));
    EXPECT_EQ(bytes.mid(496, 4), QByteArray("\xD2\x04\0\0", 4));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Seeking to 700 first shows that readHeader0 reads from the start of the device whatever the
    // current position, and leaves the device just after sector 0.
    buffer.seek(700);
    EXPECT_EQ(readHeader0(buffer), 1234);
    EXPECT_EQ(buffer.pos(), 512);
}

TEST(FileHeader, UsedSectorCountIsReadSigned)
{
    // A negative count survives encoding and decoding. The text check needs the whole identifying
    // text, so a shorter prefix of it fails.
    EXPECT_EQ(lastUsedSectorOf(encodeFileHeader(-2)), -2);
    EXPECT_FALSE(hasHeaderText(QByteArray(512, '\0')));
    EXPECT_FALSE(hasHeaderText(QByteArray("TH_Data.bin - data file")));
}

TEST(FileHeader, ShortFileIsAFileError)
{
    // 300 bytes are less than one sector, so reading sector 0 fails, and the FileError names the
    // data file.
    QByteArray bytes = encodeFileHeader(1).left(300);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        readHeader0(buffer);
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("TH_Data.bin"))) << e.message().toStdString();
    }
}

TEST(BlockWalk, FollowsBlockLengthsFromHeaderToHeader)
{
    const CardFileBuilder b = threeBlocks();
    // Padding to 64 sectors leaves zero sectors after the blocks. The walk still stops on reaching
    // last used sector 6, so it ends with UsedSectorsCovered rather than MissingMagic.
    const BlockWalk walk = walkBytes(b.bytes(64 * 512));
    EXPECT_EQ(walk.lastUsedSector, 6);
    EXPECT_EQ(headerSectors(walk), (QList<qint64>{1, 4, 5}));
    EXPECT_EQ(walk.end, WalkEnd::UsedSectorsCovered);
    EXPECT_EQ(walk.blocks.at(0).header.dataPointCount(), 100);
    EXPECT_EQ(walk.blocks.at(1).header.blockLength, 1);
    // The buffer holds the header of the last block listed.
    EXPECT_EQ(walk.lastSector, encodeBlockHeader(walk.blocks.at(2).header));
}

TEST(BlockWalk, EndsOfTheWalk)
{
    struct Case
    {
        const char *what;
        std::function<QByteArray()> file;
        QList<qint64> sectors;
        WalkEnd end;
    };
    const auto withUsed = [](std::int32_t used) {
        CardFileBuilder b = threeBlocks();
        b.setLastUsedSector(used);
        return b.bytes(64 * 512);
    };
    // The first block, 3 points, takes sectors 1–2, so the damaged header sits at sector 3. The
    // third block is reached only if that length is accepted. The used count of 100 is beyond the
    // file, so only the damage or the end of the file can stop the walk.
    const auto damagedSecond = [](std::int32_t blockLength, qint64 padTo) {
        CardFileBuilder b;
        b.appendBlock(blockHeaderFor(3), QList<Word48>(3, Word48{0x10, 0, 0, 0, 0, 1}));
        b.appendBlock(headerWithLength(blockLength), {});
        b.appendBlock(blockHeaderFor(0), {});
        b.setLastUsedSector(100);
        return b.bytes(padTo);
    };
    // With used count 4, the block at 1 covers 1–3 and the block at 4 reaches 4, so the walk stops
    // after two blocks. With the file padded to sectors 0–15, a length of 13 at sector 3 ends
    // exactly at 16: that block is listed and the next read is short. A length of 14 goes one
    // sector past the end, so that block is not listed. INT32_MAX must count as past the end
    // rather than wrap around.
    const Case cases[] = {
        {"no blocks when used count is 0", [&] { return withUsed(0); }, {}, WalkEnd::NoBlocks},
        {"used count smaller than blocks: stops after block reaching it",
         [&] { return withUsed(4); },
         {1, 4},
         WalkEnd::UsedSectorsCovered},
        {"used count inside first block", [&] { return withUsed(1); }, {1}, WalkEnd::UsedSectorsCovered},
        {"used count larger than blocks: zero sector ends it",
         [&] { return withUsed(40); },
         {1, 4, 5},
         WalkEnd::MissingMagic},
        {"negative used count stops after first block", [&] { return withUsed(-5); }, {1}, WalkEnd::UsedSectorsCovered},
        {"used count larger and file ends after last block",
         [] {
             // Without a pad size the bytes end after sector 6, so the read of sector 7 comes up
             // short.
             CardFileBuilder b = threeBlocks();
             b.setLastUsedSector(40);
             return b.bytes();
         },
         {1, 4, 5},
         WalkEnd::ShortRead},
        {"missing magic at first block",
         [] {
             CardFileBuilder b;
             // A sector filled with 0x55 is non-zero but has no magic, so the walk stops at once
             // with no blocks listed.
             b.appendSector(QByteArray(512, '\x55'));
             return b.bytes(8 * 512);
         },
         {},
         WalkEnd::MissingMagic},
        {"block length 0", [&] { return damagedSecond(0, 16 * 512); }, {1}, WalkEnd::BadBlockLength},
        {"negative block length", [&] { return damagedSecond(-1, 16 * 512); }, {1}, WalkEnd::BadBlockLength},
        {"most negative block length", [&] { return damagedSecond(INT32_MIN, 16 * 512); }, {1}, WalkEnd::BadBlockLength},
        {"block past the end of the file", [&] { return damagedSecond(20, 16 * 512); }, {1}, WalkEnd::PastEndOfFile},
        {"block one sector past the end of the file",
         [&] { return damagedSecond(14, 16 * 512); },
         {1},
         WalkEnd::PastEndOfFile},
        {"huge block length", [&] { return damagedSecond(INT32_MAX, 16 * 512); }, {1}, WalkEnd::PastEndOfFile},
        {"block ending exactly at the end of the file",
         [&] { return damagedSecond(13, 16 * 512); },
         {1, 3},
         WalkEnd::ShortRead},
        {"blocks of length 1 back to back",
         [] {
             CardFileBuilder b;
             // Each empty block is a single sector, so the headers sit at sectors 1 to 4. The walk
             // ends by covering the used sectors, not by meeting the zero padding.
             for (int i = 0; i < 4; ++i)
                 b.appendBlock(blockHeaderFor(0), {});
             return b.bytes(8 * 512);
         },
         {1, 2, 3, 4},
         WalkEnd::UsedSectorsCovered},
    };
    for (const Case &c : cases) {
        const BlockWalk walk = walkBytes(c.file());
        EXPECT_EQ(headerSectors(walk), c.sectors) << c.what;
        EXPECT_EQ(walk.end, c.end) << c.what;
    }
}

TEST(BlockWalk, LastSectorIsTheSectorThatEndedTheWalk)
{
    CardFileBuilder b = threeBlocks();
    b.setLastUsedSector(40);
    QByteArray marker(512, '\0');
    marker[100] = 'M';
    // The marker sector lands at sector 7, right after the blocks. One non-zero byte sets it apart
    // from padding while it still lacks magic.
    b.appendSector(marker);
    const BlockWalk walk = walkBytes(b.bytes(16 * 512));
    EXPECT_EQ(walk.end, WalkEnd::MissingMagic);
    EXPECT_EQ(walk.lastSector, marker);

    CardFileBuilder empty;
    // When no sector is walked, lastSector stays empty.
    empty.setLastUsedSector(0);
    EXPECT_TRUE(walkBytes(empty.bytes(4 * 512)).lastSector.isEmpty());
}

TEST(BlockWalk, FileNameOverloadReadsFileAndNamesItInErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("TH_Data.bin"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(threeBlocks().bytes(16 * 512));
    }
    EXPECT_EQ(headerSectors(walkBlocks(path)), (QList<qint64>{1, 4, 5}));

    // The missing directory makes the open fail. The message must begin with the open-failure text
    // and contain the full path.
    const QString missing = dir.filePath(QStringLiteral("нет/TH_Data.bin"));
    try {
        walkBlocks(missing);
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Не удалось открыть файл"))) << e.message().toStdString();
    }

    // A 100-byte file opens but is shorter than the header sector. That error must name this
    // file's own path.
    const QString shortFile = dir.filePath(QStringLiteral("short.bin"));
    {
        QFile file(shortFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, '\0'));
    }
    try {
        walkBlocks(shortFile);
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(shortFile)) << e.message().toStdString();
    }
}
