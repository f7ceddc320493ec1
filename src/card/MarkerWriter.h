#pragma once

#include "platform/SectorBuffer.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace th {

class CardVolume;

// Sectors searched for the card data file's header sector past the start of
// the volume's file data. On a freshly formatted card the file created first
// starts soon after it; large cards put the file data beyond sector 20,000.
constexpr std::uint32_t kMarkerScanSectors = 20000;

// The last sector that markSectors searches on a volume whose boot sector is
// given: the exFAT cluster heap's first sector + 20,000, at least 20,000.
std::uint32_t markerScanLastSector(const SectorBuffer &bootSector);

// Finds the card data file's header sector among volume sectors 0 to
// scanLimit (by default markerScanLastSector of the volume) and writes
// the marker sector naming it and its end (recordedBlocks pieces on). Returns
// the information memo line, or nothing when no marker was written (the user
// has been told why).
std::optional<QString> markSectors(CardVolume &volume, std::optional<std::uint32_t> scanLimit = std::nullopt);

// Overwrites the marker sector with zeros; true when written.
bool unMarkSectors(CardVolume &volume);

} // namespace th
