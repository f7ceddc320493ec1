#pragma once

#include <QStringList>

namespace th {

class CardVolume;

// Reads the marker sector and searches the card data file for its last
// recorded sector; sets firstFileSector, lastFileSector and lastRecordedSector.
// Recorded sectors start with a time that does not decrease, and the sectors
// after them with a smaller one (zero when never written), so a bisection on
// that time finds the last of them. A card folder is searched in its data file.
void readFileParams(CardVolume &volume);

// The card information lines that follow a search.
QStringList displayParams(const CardVolume &volume);

} // namespace th
