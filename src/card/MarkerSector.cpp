#include "card/MarkerSector.h"

#include <algorithm>

namespace th {

bool MarkerSector::isValid(const SectorBuffer &sector)
{
    return readLe32(sector, kMagicOffset) == kMagic && readLe32(sector, kTailOffset) == kTail;
}

MarkerSector MarkerSector::decode(const SectorBuffer &sector)
{
    return {readLe32(sector, kFirstSectorOffset), readLe32(sector, kEndSectorOffset)};
}

SectorBuffer MarkerSector::encode() const
{
    SectorBuffer sector{};
    std::copy(kText, kText + kTextLength, sector.begin() + kTextOffset);
    writeLe32(sector, kMagicOffset, kMagic);
    writeLe32(sector, kFirstSectorOffset, firstSector);
    writeLe32(sector, kEndSectorOffset, endSector);
    writeLe32(sector, kTailOffset, kTail);
    return sector;
}

} // namespace th
