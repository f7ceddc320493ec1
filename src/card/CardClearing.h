#pragma once

#include <QStringList>

#include <functional>

namespace th {

class CardVolume;

// Clears the data of an initialised card without formatting it: after the card
// information lines and a confirmation, the data file's used-sector count and
// its first data sectors (bytes 496 to 66031) become zero. The header text and
// the marker sector stay, so the card stays initialised. Returns whether the
// file was cleared; FileError when it cannot be opened or written, or does not
// start with the card data file's header text (it is then left as it was).
bool clearCardData(CardVolume &volume, const std::function<void(const QStringList &)> &infoLines);

} // namespace th
