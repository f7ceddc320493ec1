#pragma once

#include "card/BlockHeader.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

class QIODevice;

namespace th {

// One block found by the walk: its header sector, counted from the file start.
struct WalkedBlock
{
    qint64 headerSector = 0;
    BlockHeader header;
};

// Why the walk ended. The blocks found before the end are kept in every case.
enum class WalkEnd {
    NoBlocks, // the used-sector count is 0
    UsedSectorsCovered,
    MissingMagic,
    BadBlockLength, // 0 or less: the walk could not move on
    PastEndOfFile,  // the block would end beyond the file
    ShortRead,      // the file ends inside the sector to test
};

// The blocks of a card data file, read from header to header: a header's block
// length leads to the next one. The walk stops at a sector without the block
// magic, when the blocks cover the used-sector count (signed comparison), or at
// a damaged header, which is not listed.
struct BlockWalk
{
    std::int32_t lastUsedSector = 0;
    QList<WalkedBlock> blocks;
    // The last whole sector the walk read and tested for the magic; empty when none.
    QByteArray lastSector;
    WalkEnd end = WalkEnd::NoBlocks;
    // The sector where the walk ended.
    qint64 endSector = 0;
};

// What a walk that ended at a damaged block or a file cut short could not
// read, as a message naming the file; empty when the walk ended normally
// (no blocks, the used sectors covered, or a sector without the magic).
QString walkDamageText(const BlockWalk &walk, const QString &fileName);

// FileError when the file header cannot be read or the device fails.
BlockWalk walkBlocks(QIODevice &device);
// Opens the file for reading, walks it and closes it.
BlockWalk walkBlocks(const QString &fileName);

} // namespace th
