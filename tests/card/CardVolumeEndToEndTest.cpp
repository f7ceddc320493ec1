// The card side on a real exFAT volume: a data file written through the
// mounted file system is found by the raw scan, marked, selected and searched.
#include "card/CardSelection.h"
#include "card/CardVolume.h"
#include "card/FileParams.h"
#include "card/MarkerSector.h"
#include "card/MarkerWriter.h"
#include "platform/DriveList.h"
#include "platform/RawVolume.h"
#include "support/ScriptedDialogs.h"
#include "support/ExfatLoopVolume.h"
#include "support/LoopDevice.h"
#include "support/SystemTool.h"
#include "VolumeImage.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace th {
namespace {

using test::ExfatLoopVolume;
using test::LoopDevice;
using test::ScriptedDialogs;
using test::VolumeImage;

// The data file spans this many pieces; the same count goes into recordedBlocks, so the marked run
// must end at firstSector + 2 * kSectorsPerPiece.
constexpr std::uint32_t kPieces = 2;
// The header's used count; it differs from kRecordedSectors, so the checks can tell that the
// selection memo shows the header's count (7) while readFileParams finds sector first + 10 by
// scanning.
constexpr std::uint32_t kLastUsed = 7;
constexpr std::uint32_t kRecordedSectors = 10;

// The data file as preparation leaves it, with a few recorded sectors.
QByteArray dataFileBytes()
{
    // The size is kPieces * kSectorsPerPiece sectors, the whole run the marker will cover; bytes
    // after the recorded sectors stay zero.
    QByteArray bytes(qsizetype(kPieces) * MarkerSector::kSectorsPerPiece * qsizetype(kSectorSize), '\0');
    const SectorBuffer header = VolumeImage::headerSector(kLastUsed);
    std::copy(header.begin(), header.end(), bytes.begin());
    for (std::uint32_t s = 1; s <= kRecordedSectors; ++s) {
        // Sectors 1 to 10 get strictly rising times from 40,001 to 40,010, so the last recorded
        // one is file sector 10.
        const SectorBuffer data = VolumeImage::timeSector(40'000 + s);
        std::copy(data.begin(), data.end(), bytes.begin() + qsizetype(sectorOffset(s)));
    }
    return bytes;
}

void writeThroughMount(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    ASSERT_TRUE(file.flush());
    // fsync pushes the bytes through exfat-fuse to the loop device, so the raw scan that follows
    // reads them and not stale zeros.
    ASSERT_EQ(::fsync(file.handle()), 0);
}

QByteArray rawBytes(const QString &device, std::uint32_t firstSector, std::uint32_t sectors)
{
    // Reads through the raw device, not the mount; any failed sector read returns an empty array,
    // which cannot equal the file bytes.
    const RawVolume raw = RawVolume::open(device, RawVolume::Mode::ReadOnly);
    QByteArray bytes;
    SectorBuffer sector{};
    for (std::uint32_t s = 0; s < sectors; ++s) {
        if (!raw.readSector(firstSector + s, sector))
            return {};
        bytes.append(reinterpret_cast<const char *>(sector.data()), kSectorSize);
    }
    return bytes;
}

TEST(CardVolumeEndToEnd, PreparedExfatCardIsMarkedSelectedAndSearched)
{
    ExfatLoopVolume card;
    // Without root or the tools the volume sets a skip reason, and the test is skipped rather than
    // failed.
    if (!card.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << card.skipReason().toStdString();

    const QByteArray fileBytes = dataFileBytes();
    writeThroughMount(QDir(card.mountPoint()).filePath(QStringLiteral("TH_Data.bin")), fileBytes);

    // The loop device is offered once it is named, under its mount point.
    std::optional<DriveEntry> entry;
    for (const DriveEntry &e : DriveList().entries({card.device()}, {})) {
        if (e.device == card.device())
            entry = e;
    }
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->kind, DriveEntry::Kind::Volume);
    EXPECT_EQ(entry->root, card.mountPoint());

    ScriptedDialogs dialogs;
    CardVolume volume(dialogs);
    volume.setSelectedEntry(entry);
    volume.recordedBlocks = kPieces;
    // The optional result is the text line; on failure the dialog texts are printed to show why.
    const auto line = markSectors(volume);
    ASSERT_TRUE(line) << dialogs.texts().join(u'\n').toStdString();

    const SectorBuffer markerSector = [&] {
        SectorBuffer s{};
        // Read back from the bare device, not through the mount, so the check sees what reached
        // the disk.
        EXPECT_TRUE(RawVolume::open(card.device(), RawVolume::Mode::ReadOnly).readSector(32, s));
        return s;
    }();
    ASSERT_TRUE(MarkerSector::isValid(markerSector));
    const MarkerSector marker = MarkerSector::decode(markerSector);
    EXPECT_EQ(*line, QStringLiteral("Первый и последний сектора файла \"Data.bin\" - %1...%2")
                         .arg(marker.firstSector)
                         .arg(marker.endSector));
    // endSector is one past the file, so the run covers firstSector to endSector - 1, which
    // rawBytes then compares with the whole file.
    EXPECT_EQ(marker.endSector, marker.firstSector + kPieces * MarkerSector::kSectorsPerPiece);
    EXPECT_GT(marker.firstSector, MarkerSector::kSector);
    // The marked run of sectors is the whole file, without gaps.
    EXPECT_TRUE(rawBytes(card.device(), marker.firstSector, marker.endSector - marker.firstSector) == fileBytes);

    const CardSelection selection = selectCard(volume);
    // The memo shows the header's used count, kLastUsed (7), not the ten sectors actually
    // recorded.
    EXPECT_EQ(selection.memoLines, QStringList({QStringLiteral("Выбрано <") + entry->text() + u'>',
                                                QStringLiteral("Начальный сектор файла - %1").arg(marker.firstSector),
                                                QStringLiteral("Последний сектор файла - %1").arg(marker.endSector),
                                                QStringLiteral("Занято секторов - %1").arg(kLastUsed)}));
    EXPECT_EQ(selection.buttons, (CardButtons{true, true, true, true}));
    ASSERT_TRUE(volume.DiskGeometry);
    // 64 MiB is ExfatLoopVolume's default image size, so the geometry matches the loop device.
    EXPECT_EQ(volume.DiskGeometry->totalBytes, std::uint64_t(64) << 20);

    readFileParams(volume);
    // Data starts one sector after the header sector at firstSector, and the scan ends on
    // firstSector + 10, the last of the rising times.
    EXPECT_EQ(volume.firstFileSector, marker.firstSector + 1);
    EXPECT_EQ(volume.lastFileSector, marker.endSector);
    EXPECT_EQ(volume.lastRecordedSector, marker.firstSector + kRecordedSectors);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join(u'\n').toStdString();

    // After unmarking, selection no longer finds an initialised card, and only the first button
    // stays enabled.
    ASSERT_TRUE(unMarkSectors(volume));
    const CardSelection cleared = selectCard(volume);
    EXPECT_EQ(cleared.memoLines.last(), QStringLiteral("SD карта не инициализирована"));
    EXPECT_EQ(cleared.buttons, (CardButtons{true, false, false, false}));

    // A marker in sector 32 leaves the file system clean.
    ASSERT_TRUE(markSectors(volume));
    ASSERT_TRUE(card.unmount());
    const QString fsck = test::findTool(QStringLiteral("fsck.exfat"));
    // fsck.exfat is optional; without it this check is left out.
    if (!fsck.isEmpty()) {
        QString output;
        EXPECT_EQ(test::runTool(fsck, {QStringLiteral("-n"), card.device()}, &output), 0) << output.toStdString();
    }
}

TEST(CardVolumeEndToEnd, ReadOnlyDeviceReportsFailedWritesAndKeepsItsMarker)
{
    VolumeImage image;
    // The image is prepared with a marker for sectors 40 to 2088, which the last checks expect to
    // find unchanged.
    image.prepare(40, 2088, 0);
    // Attached read-only, so any write to the card must fail.
    const LoopDevice loop(image.imagePath(), LoopDevice::Access::ReadOnly);
    if (!loop.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << loop.skipReason().toStdString();
    DriveEntry entry = image.entry();
    entry.device = loop.device();
    ScriptedDialogs dialogs;
    CardVolume volume(dialogs);
    volume.setSelectedEntry(entry);
    volume.recordedBlocks = 1;

    // A read-only loop device opens for writing and refuses the write itself;
    // a locked SD card refuses the open (see the open failure texts).
    if (volume.openSD()) {
        volume.closeVolume();
        EXPECT_FALSE(unMarkSectors(volume));
        EXPECT_FALSE(markSectors(volume, 60)) << "found at 40, but the write fails";
        EXPECT_EQ(dialogs.texts(), QStringList({"Ошибка записи", "Ошибка записи"}));
    } else {
        // Where the open itself is refused, the only text is the EROFS open-failure message.
        EXPECT_EQ(dialogs.texts(), QStringList(CardVolume::openFailureText(loop.device(), EROFS)));
    }
    // In both branches the marker sector still holds {40, 2088} and the volume is left closed.
    EXPECT_EQ(image.readSector(MarkerSector::kSector), (MarkerSector{40, 2088}.encode()));
    EXPECT_FALSE(volume.isOpen());
}

} // namespace
} // namespace th
