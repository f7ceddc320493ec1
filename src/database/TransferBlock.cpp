/*
 * Numbers the walk's blocks from 1 in walk order and pairs each number with the block's header
 * sector.
 */
#include "database/TransferBlock.h"

#include "card/BlockWalk.h"

namespace th {

QList<TransferBlock> transferBlocksOf(const BlockWalk &walk)
{
    QList<TransferBlock> blocks;
    int number = 0;
    for (const WalkedBlock &b : walk.blocks)
        blocks.append({++number, b.headerSector});
    return blocks;
}

} // namespace th
