#pragma once

#include "card/BlockHeader.h"
#include "common/TimeBase.h"

#include <QString>

namespace th {

// What a transfer reads from one block's header sector before it handles the block.
struct ActualHeader
{
    // Sector of the block header, counted from the start of the card data file.
    qint64 headerSector = 0;
    BlockHeader header;
    // Names the instrument's database file.
    QString thNumberString;
    // 00:00 of the instrument's production day, from the card.
    DeviceMinute productionMinute = 0;
    DateTime blockStartMinute = 0.0;
    // Bit 0 of the header's flags byte.
    bool blockMarkedAsRecorded = false;
};

// Reads the block header sector of a card data file. FileError when the file
// cannot be read or the sector holds no block header; ConversionError when
// the instrument's production date is no calendar date.
ActualHeader processActualHeader(const QString &cardFileName, qint64 headerSector);

} // namespace th
