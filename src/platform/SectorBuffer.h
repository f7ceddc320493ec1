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

inline std::uint32_t readLe32(const SectorBuffer &sector, std::size_t offset)
{
    return std::uint32_t(sector[offset]) | std::uint32_t(sector[offset + 1]) << 8
           | std::uint32_t(sector[offset + 2]) << 16 | std::uint32_t(sector[offset + 3]) << 24;
}

inline void writeLe32(SectorBuffer &sector, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        sector[offset + i] = std::uint8_t(value >> (8 * i));
}

} // namespace th
