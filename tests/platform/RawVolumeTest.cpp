/*
 * Tests RawVolume against sparse image files in a temporary folder. It covers sector writes and
 * reads at byte offsets past 4 GiB, failed reads that leave the caller's buffer alone, and refused
 * writes on a read-only volume. It also checks the geometry of images and of non-disks, and the
 * open error, move and close behaviour. ImageFile creates the image and reads raw bytes back, so
 * each transfer is checked independently of RawVolume.
 */
#include "platform/RawVolume.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace th {
namespace {

// Byte i holds seed + 7i wrapped to eight bits; seed 0 gives 0, 7, 14 and so on, so sectors
// written with different seeds differ.
SectorBuffer patterned(std::uint8_t seed)
{
    SectorBuffer data;
    for (std::size_t i = 0; i < kSectorSize; ++i)
        data[i] = std::uint8_t(seed + i * 7);
    return data;
}

struct ImageFile
{
    explicit ImageFile(qint64 bytes)
    {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(bytes)); // sparse: large images cost nothing
    }
    QString path() const { return dir.filePath(QStringLiteral("card.img")); }

    QByteArray bytesAt(qint64 offset, qint64 count) const
    {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.seek(offset));
        return file.read(count);
    }

    QTemporaryDir dir;
};

TEST(RawVolume, SectorsPastFourGibAreTransferredAtTheirTrueOffset)
{
    // Sector 8'388'608 starts at exactly 2^32 bytes (8'388'608 × 512) and 8'388'607 is the last
    // sector below it. 12'582'911 is the last sector of the 6 GiB image.
    const std::uint32_t sectors[] = {0, 33, 8'388'607, 8'388'608, 10'000'000, 12'582'911};
    ImageFile image(qint64(sectorOffset(12'582'912))); // 6 GiB
    RawVolume volume = RawVolume::open(image.path(), RawVolume::Mode::ReadWrite);
    ASSERT_TRUE(volume.isOpen());

    for (const std::uint32_t sector : sectors) {
        SCOPED_TRACE(sector);
        const SectorBuffer data = patterned(std::uint8_t(sector));
        ASSERT_TRUE(volume.writeSector(sector, data));
        // The expected offset is computed here in 64 bits rather than through sectorOffset.
        const QByteArray onDisk = image.bytesAt(qint64(sector) * 512, 512);
        EXPECT_EQ(onDisk, QByteArray(reinterpret_cast<const char *>(data.data()), 512));
        SectorBuffer back{};
        ASSERT_TRUE(volume.readSector(sector, back));
        EXPECT_EQ(back, data);
    }
    // Sector 9'999'999 must still be all zeros, which shows the write of sector 10'000'000 did not
    // land one sector early.
    EXPECT_EQ(image.bytesAt(qint64(sectorOffset(10'000'000)) - 512, 512), QByteArray(512, '\0'))
        << "the sector before stays untouched";
}

TEST(RawVolume, FailedReadLeavesTheBufferAsItWas)
{
    // Sector 40 holds only 100 of its 512 bytes, 41 lies wholly past the end and 0xFFFFFFFF lies
    // far beyond it; each read must fail.
    ImageFile image(qint64(sectorOffset(40)) + 100); // the last sector is cut short
    RawVolume volume = RawVolume::open(image.path(), RawVolume::Mode::ReadOnly);
    const SectorBuffer before = patterned(9);
    for (const std::uint32_t sector : {40u, 41u, 0xFFFFFFFFu}) {
        SectorBuffer buffer = before;
        EXPECT_FALSE(volume.readSector(sector, buffer)) << sector;
        EXPECT_EQ(buffer, before) << sector;
    }
}

TEST(RawVolume, WriteFailsOnAVolumeOpenedForReading)
{
    ImageFile image(qint64(sectorOffset(64)));
    RawVolume volume = RawVolume::open(image.path(), RawVolume::Mode::ReadOnly);
    ASSERT_TRUE(volume.isOpen());
    EXPECT_FALSE(volume.writeSector(3, patterned(1)));
    EXPECT_EQ(image.bytesAt(qint64(sectorOffset(3)), 512), QByteArray(512, '\0'));
}

TEST(RawVolume, GeometryOfImagesAndNonDisks)
{
    ImageFile image(qint64(sectorOffset(64)));
    const auto geometry = RawVolume::open(image.path(), RawVolume::Mode::ReadOnly).geometry();
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->bytesPerSector, 512u);
    EXPECT_EQ(geometry->totalBytes, sectorOffset(64));

    // /dev/null is neither an image file nor a disk, and a default-constructed volume has nothing
    // open; neither reports a geometry.
    EXPECT_FALSE(RawVolume::open(QStringLiteral("/dev/null"), RawVolume::Mode::ReadWrite).geometry());
    EXPECT_FALSE(RawVolume().geometry());
}

TEST(RawVolume, FailedOpenKeepsTheReasonAndClosesOnDestruction)
{
    QTemporaryDir dir;
    const RawVolume missing = RawVolume::open(dir.filePath(QStringLiteral("none.img")), RawVolume::Mode::ReadWrite);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.openError(), ENOENT);
    EXPECT_FALSE(RawVolume::open(dir.path(), RawVolume::Mode::ReadWrite).isOpen()) << "a folder";

    ImageFile image(qint64(sectorOffset(8)));
    RawVolume moved;
    {
        RawVolume volume = RawVolume::open(image.path(), RawVolume::Mode::ReadWrite);
        moved = std::move(volume);
        EXPECT_FALSE(volume.isOpen());
    }
    // The inner volume has been destroyed by now, but its handle passed to moved, which can still
    // write.
    EXPECT_TRUE(moved.writeSector(1, patterned(4))) << "the moved handle stays usable";
    moved.close();
    EXPECT_FALSE(moved.isOpen());
    SectorBuffer buffer{};
    EXPECT_FALSE(moved.readSector(1, buffer));
}

} // namespace
} // namespace th
