/*
 * Recognises the card data file's header sector and reads that sector through the file system.
 */
#include "card/DataFileHeaderProbe.h"
#include "common/ByteFields.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace th::data_file_header {

bool startsWithHeaderText(const SectorBuffer &sector)
{
    return std::memcmp(sector.data(), kHeaderText, kHeaderTextLength) == 0;
}

bool isHeaderSector(const SectorBuffer &sector)
{
    // The byte after the text must be zero, so a longer text that merely begins with the header
    // text does not count.
    return startsWithHeaderText(sector) && sector[kHeaderTextLength] == 0;
}

std::uint32_t lastUsedSector(const SectorBuffer &sector)
{
    return uint32At(sector, kLastUsedSectorOffset);
}

std::optional<SectorBuffer> readHeaderSector(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(qint64(kSectorSize));
    // A shorter file gives nothing rather than a partly filled buffer.
    if (bytes.size() != qsizetype(kSectorSize))
        return std::nullopt;
    SectorBuffer sector;
    std::copy(bytes.begin(), bytes.end(), sector.begin());
    return sector;
}

QString dataFilePath(const DriveEntry &entry)
{
    if (entry.kind == DriveEntry::Kind::Device)
        return {};
    return QDir(entry.root).filePath(kFileName);
}

} // namespace th::data_file_header
