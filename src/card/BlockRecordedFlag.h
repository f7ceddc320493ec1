#pragma once

#include <QList>
#include <QString>

// The recorded flag of a block header on the card: set once the block's
// readings are safely in the PC database, so the next run takes only new blocks.
namespace th {

// Rewrites byte 12 of the block header sector (counted from the start of the
// card data file) as 1 or 0, leaves the other 511 bytes as read, and flushes
// the file to the card before returning. FileError naming the file on failure;
// the flag then stays as it was.
void setDataBlockRecorded(const QString &cardFileName, qint64 headerSector, bool set);
// Sets the flag of several blocks in one opening of the file, flushed once.
void setDataBlocksRecorded(const QString &cardFileName, const QList<qint64> &headerSectors);

} // namespace th
