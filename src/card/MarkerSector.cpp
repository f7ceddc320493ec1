/*
 * Reads and writes the marker sector's fields at their fixed offsets through the little-endian
 * helpers. encode starts from a zeroed sector, so decoding its result gives back firstSector and
 * endSector, and isValid accepts it.
 */
#include "card/MarkerSector.h"
#include "common/ByteFields.h"

#include <algorithm>

namespace th {

bool MarkerSector::isValid(const SectorBuffer &sector)
{
    return uint32At(sector, kMagicOffset) == kMagic && uint32At(sector, kTailOffset) == kTail;
}

MarkerSector MarkerSector::decode(const SectorBuffer &sector)
{
    return {uint32At(sector, kFirstSectorOffset), uint32At(sector, kEndSectorOffset)};
}

SectorBuffer MarkerSector::encode() const
{
    SectorBuffer sector{};
    std::copy(kText, kText + kTextLength, sector.begin() + kTextOffset);
    putUint32(sector, kMagicOffset, kMagic);
    putUint32(sector, kFirstSectorOffset, firstSector);
    putUint32(sector, kEndSectorOffset, endSector);
    putUint32(sector, kTailOffset, kTail);
    return sector;
}

} // namespace th
