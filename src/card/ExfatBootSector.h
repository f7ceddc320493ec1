#pragma once

#include "platform/SectorBuffer.h"

#include <cstdint>
#include <optional>

namespace th {

// The few fields of an exFAT volume's boot sector (volume sector 0) that tell
// where the file data begins.
struct ExfatBootSector
{
    static constexpr std::size_t kFileSystemNameOffset = 3;
    static constexpr char kFileSystemName[] = "EXFAT   ";
    static constexpr std::size_t kFileSystemNameLength = sizeof(kFileSystemName) - 1;
    static constexpr std::size_t kClusterHeapOffsetOffset = 88;
    static constexpr std::size_t kBytesPerSectorShiftOffset = 108;
    static constexpr std::uint8_t kSmallestSectorShift = 9; // 512 bytes
    static constexpr std::uint8_t kLargestSectorShift = 12; // 4096 bytes

    // Start of the cluster heap in 512-byte volume sectors; nothing when the
    // sector is not an exFAT boot sector.
    static std::optional<std::uint64_t> clusterHeapSector(const SectorBuffer &bootSector);
};

} // namespace th
