#pragma once

#include "card/CardMap.h"

#include <QString>

namespace th {

// The selected card as the card map reads it: its data file and the sector
// numbers that its selection read from the volume.
struct CardSource
{
    QString sdFileName;
    CardFileSectors sectors;
};

} // namespace th
