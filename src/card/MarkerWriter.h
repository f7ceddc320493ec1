#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace th {

class CardVolume;

// Last volume sector searched for the card data file's header sector. On a
// freshly formatted card the file created first starts well below it.
constexpr std::uint32_t kMarkerScanLastSector = 20000;

// Finds the card data file's header sector among volume sectors 0 to
// lastScannedSector and writes the marker sector naming it and its end
// (recordedBlocks pieces on). Returns the information memo line, or nothing
// when no marker was written (the user has been told why).
std::optional<QString> markSectors(CardVolume &volume,
                                   std::uint32_t lastScannedSector = kMarkerScanLastSector);

// Overwrites the marker sector with zeros; true when written.
bool unMarkSectors(CardVolume &volume);

} // namespace th
