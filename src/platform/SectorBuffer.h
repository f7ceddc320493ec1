#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace th {

// Card volume sectors are always taken as 512 bytes, whatever the drive reports.
constexpr std::size_t kSectorSize = 512;

using SectorBuffer = std::array<std::uint8_t, kSectorSize>;

// Byte offset of a volume sector; 64-bit so sectors past 4 GiB are reached.
constexpr std::uint64_t sectorOffset(std::uint32_t sector)
{
    return std::uint64_t(sector) * kSectorSize;
}

} // namespace th
