/*
 * Reads and builds the card data file's header sector. readHeader0 reads the first sector from the
 * start of the device and takes the used-sector count from it through lastUsedSectorOf.
 * encodeFileHeader builds a sector that hasHeaderText accepts, with the count at that same offset.
 */
#include "card/FileHeader.h"

#include "common/ByteFields.h"
#include "card/CardFileIo.h"
#include "card/CardFileLayout.h"
#include "common/Errors.h"

namespace th {

using namespace cardfile;

std::int32_t readHeader0(QIODevice &device)
{
    seekTo(device, 0);
    const QByteArray sector = readUpTo(device, kSectorSize);
    // A file shorter than one sector is refused here, before any field is read from the partial
    // data.
    if (sector.size() < kSectorSize) {
        throw FileError(QStringLiteral("Файл \"%1\" короче заголовка (%2 байт из %3)")
                            .arg(deviceFileName(device))
                            .arg(sector.size())
                            .arg(kSectorSize));
    }
    return lastUsedSectorOf(sector);
}

std::int32_t lastUsedSectorOf(const QByteArray &headerSector)
{
    return int32At(headerSector, kLastUsedSectorOffset);
}

bool hasHeaderText(const QByteArray &headerSector)
{
    return headerSector.startsWith(QByteArray::fromRawData(kHeaderText, kHeaderTextSize));
}

QByteArray encodeFileHeader(std::int32_t lastUsedSector)
{
    QByteArray sector(kSectorSize, '\0');
    sector.replace(0, kHeaderTextSize, QByteArray::fromRawData(kHeaderText, kHeaderTextSize));
    // The cast keeps the bit pattern of a negative count, because conversion to unsigned is
    // modular.
    putUint32(sector, kLastUsedSectorOffset, static_cast<std::uint32_t>(lastUsedSector));
    return sector;
}

} // namespace th
