/*
 * Tests markSectors and unMarkSectors on a VolumeImage, with ScriptedDialogs recording any message
 * instead of showing it. markSectors scans for the first sector equal to the data file's header
 * sector. It writes a MarkerSector at kSector naming it and the end, header + recordedBlocks ×
 * 2048, and returns the summary line. The scan limit comes from markerScanLastSector, which reads
 * the exFAT boot sector. After every call, marking or unmarking, the tests expect the volume to be
 * closed again.
 */
#include "card/MarkerWriter.h"
#include "common/ByteFields.h"

#include "card/CardSelection.h"
#include "card/CardVolume.h"
#include "card/ExfatBootSector.h"
#include "card/MarkerSector.h"
#include "support/ScriptedDialogs.h"
#include "VolumeImage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace th {
namespace {

using test::ScriptedDialogs;
using test::VolumeImage;

struct MarkerFixture : ::testing::Test
{
    // Each test starts with the image's whole-device entry selected.
    MarkerFixture() { volume.setSelectedEntry(image.entry()); }

    VolumeImage image{300};
    ScriptedDialogs dialogs;
    CardVolume volume{dialogs};
};

TEST_F(MarkerFixture, WritesTheMarkerNamingTheFirstHeaderSector)
{
    SectorBuffer lookalike = VolumeImage::headerSector(0);
    lookalike[44] = '!'; // the text goes on: not the header sector
    image.writeSector(60, lookalike);
    // The first exact header is at 64, so the later copy at 90 is never used.
    image.writeSector(64, VolumeImage::headerSector(0));
    image.writeSector(90, VolumeImage::headerSector(0));
    volume.recordedBlocks = 3;

    const auto line = markSectors(volume);

    ASSERT_TRUE(line);
    // 64 + 3 × 2048 = 6208, the end the returned line and the written marker both name.
    EXPECT_EQ(*line, QStringLiteral("Первый и последний сектора файла \"Data.bin\" - 64...6208"));
    EXPECT_EQ(image.readSector(MarkerSector::kSector), (MarkerSector{64, 64 + 3 * 2048}.encode()));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(volume.isOpen());
}

TEST_F(MarkerFixture, MarkedCardSelectsAsInitialised)
{
    image.writeSector(100, VolumeImage::headerSector(0));
    image.writeDataFile(VolumeImage::headerSector(0));
    volume.recordedBlocks = 1;
    ASSERT_TRUE(markSectors(volume));

    const CardSelection selection = selectCard(volume);

    // mid(1) skips the first memo line. The marker's 100 and 100 + 2048 = 2148 are reported, and
    // no sectors are in use.
    EXPECT_EQ(selection.memoLines.mid(1),
              QStringList({"Начальный сектор файла - 100", "Последний сектор файла - 2148", "Занято секторов - 0"}));
}

TEST_F(MarkerFixture, HeaderBeyondTheScanWritesNoMarker)
{
    // The marker sector is cleared first so the later check proves nothing was written.
    image.writeSector(MarkerSector::kSector, SectorBuffer{});
    image.writeSector(250, VolumeImage::headerSector(0));

    // The scan limit of 200 stops before the header at 250, so nothing is found and one message
    // names the range and the image path.
    EXPECT_FALSE(markSectors(volume, 200));

    EXPECT_EQ(image.readSector(MarkerSector::kSector), SectorBuffer{});
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("не найден в секторах 0-200")));
    EXPECT_TRUE(dialogs.messages[0].text.contains(image.imagePath()));
    EXPECT_FALSE(volume.isOpen());
}

TEST_F(MarkerFixture, ScanStopsAtAnUnreadableSectorWithoutAMarker)
{
    VolumeImage shortImage(50); // the scan runs past its end
    volume.setSelectedEntry(shortImage.entry());
    volume.buffer = VolumeImage::headerSector(0); // must not count for the failed sector

    // The 50-sector image fails to read before reaching limit 100; the read error ends the scan
    // and the marker is not written.
    EXPECT_FALSE(markSectors(volume, 100));

    EXPECT_EQ(shortImage.readSector(MarkerSector::kSector), SectorBuffer{});
    EXPECT_EQ(dialogs.texts(),
              QStringList(
                  {"Ошибка чтения",
                   QStringLiteral("Маркерный сектор на устройстве %1 не записан.").arg(shortImage.imagePath())}));
    EXPECT_FALSE(volume.isOpen());
}

TEST_F(MarkerFixture, UnMarkZeroesSectorThirtyTwoOnly)
{
    SectorBuffer neighbour;
    neighbour.fill(0x77);
    image.writeSector(31, neighbour);
    image.writeSector(33, neighbour);
    image.writeSector(MarkerSector::kSector, MarkerSector{64, 2112}.encode());

    // Only kSector is zeroed; the 0x77 sectors on both sides prove no wider range is cleared.
    EXPECT_TRUE(unMarkSectors(volume));

    EXPECT_EQ(image.readSector(MarkerSector::kSector), SectorBuffer{});
    EXPECT_EQ(image.readSector(31), neighbour);
    EXPECT_EQ(image.readSector(33), neighbour);
    EXPECT_FALSE(volume.isOpen());
}

TEST_F(MarkerFixture, CardFolderHasNoMarkerToWrite)
{
    image.writeDataFile(VolumeImage::headerSector(0));
    // With the folder entry selected instead of the device, both calls fail, each with its own
    // message, the first an error.
    volume.setSelectedEntry(image.folderEntry());

    EXPECT_FALSE(markSectors(volume));
    EXPECT_FALSE(unMarkSectors(volume));

    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
}

// A minimal exFAT boot sector: file system name, cluster heap offset and bytes-per-sector shift,
// all other bytes zero.
SectorBuffer exfatBootSector(std::uint32_t heapOffset, std::uint8_t sectorShift)
{
    SectorBuffer boot{};
    std::memcpy(boot.data() + ExfatBootSector::kFileSystemNameOffset, "EXFAT   ", 8);
    putUint32(boot, ExfatBootSector::kClusterHeapOffsetOffset, heapOffset);
    boot[ExfatBootSector::kBytesPerSectorShiftOffset] = sectorShift;
    return boot;
}

TEST(MarkerScanLimit, ClusterHeapOffsetPlusTwentyThousand)
{
    SectorBuffer fat32{};
    // The OEM name here is not the exFAT name, so the sector counts as no exFAT boot sector.
    std::memcpy(fat32.data() + 3, "MSDOS5.0", 8);
    const struct
    {
        SectorBuffer boot;
        std::uint32_t last;
    } cases[] = {
        {exfatBootSector(36352, 9), 56352}, // 512 GiB card
        {exfatBootSector(70144, 9), 90144}, // 1 TiB card
        {exfatBootSector(4096, 9), 24096},
        {exfatBootSector(100, 12), 20800}, // 4096-byte sectors counted in 512-byte ones
        {exfatBootSector(0xFFFFFFF0u, 12), 0xFFFFFFFFu},
        {exfatBootSector(4096, 20), 20000}, // no sector size of exFAT
        {fat32, 20000},
        {SectorBuffer{}, 20000},
    };
    // Limit = heap offset in 512-byte sectors + 20000. For example, 36352 + 20000 = 56352, and
    // shift 12 scales 100 by 8 to give 800 + 20000 = 20800. A sum past 32 bits stays at
    // 0xFFFFFFFF, and any sector that isn't usable exFAT gives 20000.
    for (const auto &c : cases)
        EXPECT_EQ(markerScanLastSector(c.boot), c.last);
}

TEST(MarkerScanLimit, HeaderBeyondSectorTwentyThousandIsFound)
{
    constexpr std::uint32_t kHeap = 600;
    constexpr std::uint32_t kHeader = 20400;
    // The image extends 64 sectors past the header.
    VolumeImage image(kHeader + 64);
    image.writeSector(0, exfatBootSector(kHeap, 9));
    image.writeSector(kHeader, VolumeImage::headerSector(0));
    ScriptedDialogs dialogs;
    CardVolume volume(dialogs);
    volume.setSelectedEntry(image.entry());
    volume.recordedBlocks = 3;

    // Heap 600 raises the limit to 20600, past the header at 20400. The end is 20400 + 3 × 2048 =
    // 26544.
    EXPECT_EQ(markSectors(volume), QStringLiteral("Первый и последний сектора файла \"Data.bin\" - 20400...26544"));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(MarkerSector::decode(image.readSector(MarkerSector::kSector)).firstSector, kHeader);

    // Without the boot sector's heap offset the scan stops at sector 20,000 and writes nothing.
    image.writeSector(0, SectorBuffer{});
    image.writeSector(MarkerSector::kSector, SectorBuffer{});
    // With the boot sector cleared the limit falls back to 20000, below the header.
    EXPECT_FALSE(markSectors(volume));
    EXPECT_EQ(image.readSector(MarkerSector::kSector), SectorBuffer{});
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.messages.last().text.contains(QStringLiteral("не записан")));
}

} // namespace
} // namespace th
