#pragma once

#include <QString>

namespace th {

// Rewrites the recorded flag (byte 12) of the block header sector at byte
// position headerSector of the card data file: 1 when set, else 0. The other
// bytes of the file stay as they are, and the change is flushed to the card
// before the file is closed. FileError when the file cannot be opened, read
// or written, or when no block header stands at that position (the card was
// changed since its map was built); the flag then stays as it was.
void setDataBlockRecorded(const QString &sdFileName, qint64 headerSector, bool set);

} // namespace th
