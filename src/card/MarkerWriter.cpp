#include "card/MarkerWriter.h"

#include "card/CardVolume.h"
#include "card/DataFileHeaderProbe.h"
#include "card/ExfatBootSector.h"
#include "card/MarkerSector.h"
#include "common/UserDialogs.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace th {

namespace {

// Sectors the scan for the data file's header reads at a time (1 MiB).
constexpr std::uint32_t kScanRunSectors = 2048;

// The marker lives outside any file: a folder copy of a card has none.
bool refuseCardFolder(CardVolume &volume)
{
    const auto &entry = volume.selectedEntry();
    if (!entry || entry->hasRawVolume())
        return false;
    volume.dialogs().error(QStringLiteral("%1 - папка с копией карты: маркерный сектор есть "
                                          "только на самой карте.")
                               .arg(entry->root));
    return true;
}

// Pushes what was written through the mounted file system to the device, so
// the raw scan sees the data file just created.
void flushMountedVolume(const CardVolume &volume)
{
    const auto &entry = volume.selectedEntry();
    if (entry->kind != DriveEntry::Kind::Volume)
        return;
    const int fd = ::open(QFile::encodeName(entry->root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::syncfs(fd);
    ::close(fd);
}

// The scan limit of the open volume, from its boot sector when it can be read.
std::uint32_t volumeScanLastSector(const CardVolume &volume)
{
    SectorBuffer boot{};
    if (!volume.hFile.readSector(0, boot))
        return kMarkerScanSectors;
    return markerScanLastSector(boot);
}

} // namespace

std::uint32_t markerScanLastSector(const SectorBuffer &bootSector)
{
    const std::uint64_t heap = ExfatBootSector::clusterHeapSector(bootSector).value_or(0);
    const std::uint64_t last = heap + kMarkerScanSectors;
    return std::uint32_t(std::min<std::uint64_t>(last, std::numeric_limits<std::uint32_t>::max()));
}

std::optional<QString> markSectors(CardVolume &volume, std::optional<std::uint32_t> scanLimit)
{
    if (!volume.selectedEntry() || refuseCardFolder(volume))
        return std::nullopt;
    flushMountedVolume(volume);
    if (!volume.openSD())
        return std::nullopt;

    const std::uint32_t lastScannedSector = scanLimit ? *scanLimit : volumeScanLastSector(volume);
    const QString device = volume.selectedEntry()->device;
    const QString notWritten = QStringLiteral("Маркерный сектор на устройстве %1 не записан.").arg(device);
    std::optional<std::uint32_t> found;
    // The sectors are read a run at a time (one read instead of thousands); a
    // run that cannot be read whole is read again sector by sector, so the scan
    // still ends at the first sector that cannot be read.
    std::vector<std::uint8_t> run(std::size_t(kScanRunSectors) * kSectorSize);
    for (std::uint64_t first = 0; first <= lastScannedSector && !found; first += kScanRunSectors) {
        const auto count = std::uint32_t(std::min<std::uint64_t>(kScanRunSectors, lastScannedSector - first + 1));
        if (volume.hFile.readSectors(first, count, run.data())) {
            for (std::uint32_t k = 0; k < count && !found; ++k) {
                SectorBuffer sector;
                std::memcpy(sector.data(), run.data() + std::size_t(k) * kSectorSize, kSectorSize);
                if (data_file_header::isHeaderSector(sector))
                    found = std::uint32_t(first + k);
            }
            continue;
        }
        for (std::uint64_t sector = first; sector < first + count && !found; ++sector) {
            // A sector that cannot be read ends the scan: the buffer would still
            // hold the previous sector, and one read error message is enough.
            if (!volume.readSector(std::uint32_t(sector))) {
                volume.closeVolume();
                volume.dialogs().error(notWritten);
                return std::nullopt;
            }
            if (data_file_header::isHeaderSector(volume.buffer))
                found = std::uint32_t(sector);
        }
    }
    if (!found) {
        // Never name a sector that is not the header sector.
        volume.closeVolume();
        volume.dialogs().error(QStringLiteral("Файл %1 не найден в секторах 0-%2 устройства %3. ")
                                   .arg(data_file_header::kFileName)
                                   .arg(lastScannedSector)
                                   .arg(device)
                               + notWritten);
        return std::nullopt;
    }

    const MarkerSector marker{*found, *found + MarkerSector::kSectorsPerPiece * volume.recordedBlocks};
    volume.buffer = marker.encode();
    const bool written = volume.writeSector(MarkerSector::kSector);
    volume.closeVolume();
    if (!written)
        return std::nullopt;
    return QStringLiteral("Первый и последний сектора файла \"Data.bin\" - %1...%2")
        .arg(marker.firstSector)
        .arg(marker.endSector);
}

bool unMarkSectors(CardVolume &volume)
{
    if (!volume.selectedEntry() || refuseCardFolder(volume))
        return false;
    if (!volume.openSD())
        return false;
    volume.buffer.fill(0);
    const bool written = volume.writeSector(MarkerSector::kSector);
    volume.closeVolume();
    return written;
}

} // namespace th
