#pragma once

#include <QList>
#include <QtGlobal>

namespace th {

struct BlockWalk;

// A block node of the card map as the transfer sees it: the block's number in
// the map (the first block is 1) and its header sector, counted from the
// start of the card data file.
struct TransferBlock
{
    int number = 0;
    qint64 headerSector = 0;

    bool operator==(const TransferBlock &) const = default;
};

// The blocks of a walk, numbered as the card map lists them.
QList<TransferBlock> transferBlocksOf(const BlockWalk &walk);

} // namespace th
