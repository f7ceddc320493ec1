#pragma once

#include "card/CardFileLayout.h"
#include "platform/DriveEntry.h"
#include "platform/SectorBuffer.h"

#include <QString>

#include <cstdint>
#include <optional>

// The card data file's header sector as volume access reads it: through the
// file system at selection, into a fixed sector buffer.
namespace th::data_file_header {

// The layout is the card data file's own; these names keep volume code short.
inline const QString kFileName = QString::fromLatin1(cardfile::kFileName);
using cardfile::kHeaderText;
constexpr std::size_t kHeaderTextLength = cardfile::kHeaderTextSize;
constexpr std::size_t kLastUsedSectorOffset = cardfile::kLastUsedSectorOffset;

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
