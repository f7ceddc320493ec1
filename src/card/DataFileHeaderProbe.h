#pragma once

#include "platform/DriveEntry.h"
#include "platform/SectorBuffer.h"

#include <QString>

#include <cstdint>
#include <optional>

// The few facts of the card data file's header sector that volume access
// needs: its identifying text and the count of used sectors.
namespace th::data_file_header {

inline const QString kFileName = QStringLiteral("TH_Data.bin");
constexpr char kHeaderText[] = "TH_Data.bin - data file for ThermoHygrometer";
constexpr std::size_t kHeaderTextLength = sizeof(kHeaderText) - 1;
constexpr std::size_t kLastUsedSectorOffset = 496;

static_assert(kHeaderTextLength == 44);

// The first 44 bytes are the header text.
bool startsWithHeaderText(const SectorBuffer &sector);
// The bytes up to the first zero byte are exactly the header text.
bool isHeaderSector(const SectorBuffer &sector);
std::uint32_t lastUsedSector(const SectorBuffer &sector);

// Sector 0 of a file; nothing when the file cannot be opened or is shorter.
std::optional<SectorBuffer> readHeaderSector(const QString &filePath);

// The card data file of an entry through the file system; empty for a device
// that is not mounted.
QString dataFilePath(const DriveEntry &entry);

} // namespace th::data_file_header
