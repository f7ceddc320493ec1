/*
 * Checks an exFAT boot sector's file system name and sector size and gives the cluster heap's
 * start in sectors of the smallest size.
 */
#include "card/ExfatBootSector.h"
#include "common/ByteFields.h"

#include <cstring>

namespace th {

std::optional<std::uint64_t> ExfatBootSector::clusterHeapSector(const SectorBuffer &bootSector)
{
    if (std::memcmp(bootSector.data() + kFileSystemNameOffset, kFileSystemName, kFileSystemNameLength) != 0)
        return std::nullopt;
    const std::uint8_t shift = bootSector[kBytesPerSectorShiftOffset];
    if (shift < kSmallestSectorShift || shift > kLargestSectorShift)
        return std::nullopt;
    const std::uint64_t heap = uint32At(bootSector, kClusterHeapOffsetOffset);
    // The heap offset counts sectors of 2^shift bytes; with a shift two above the smallest, an
    // offset of 100 gives 400.
    return heap << (shift - kSmallestSectorShift);
}

} // namespace th
