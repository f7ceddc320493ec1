#pragma once

#include "card/BlockWalk.h"
#include "card/CardMapNode.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace th {

// The card data file's numbers that the selection read from the card's volume:
// shown under the file node.
struct CardFileSectors
{
    std::uint32_t fileFirstSector = 0;
    std::uint32_t fileLastSector = 0;
    std::uint32_t usedSectors = 0;
};

// Whether an instrument, given by its number string, has a database file.
using RegistrationCheck = std::function<bool(const QString &numberString)>;

// A data block as the card map keeps it: the block as the walk found it and
// the state image of its node.
struct CardMapBlock
{
    WalkedBlock walked;
    int stateIndex = CardMapNode::kNoStateImage;
};

// The card map: the file node and one node per data block, in file order,
// with what a build learns besides the tree. A block node and its children
// are made only when asked for (node()), so that a card of many small blocks
// costs little memory.
struct CardMap
{
    CardMapNode fileNode;
    QList<CardMapBlock> blocks;
    // The file header's used-sector count.
    std::int32_t lastUsedSector = 0;
    // Some block is not recorded or belongs to an unregistered instrument.
    bool newBlocks = false;
    // Number string of the last block listed; empty when no block was listed.
    QString thNumberString;
    // The last sector the walk tested for the block magic; empty when none.
    QByteArray blockHeaderBuffer;
    // Why the blocks after the last one listed could not be read (a damaged
    // block header, a file cut short); empty for a sound file.
    QString damage;

    // A card without data: the map is shown whatever the caller asked.
    bool isEmptyCard() const { return lastUsedSector == 0; }
    bool mustShow(bool showFlag) const { return showFlag || isEmptyCard(); }
    qsizetype blockCount() const { return blocks.size(); }
    // The top-level nodes in tree order: the file node, then one per block.
    qsizetype nodeCount() const { return blocks.size() + 1; }
    // Top-level node index: 0 the file node, k the node of block k with all its children.
    CardMapNode node(qsizetype index) const;
};

// Reads the card data file and builds its map. FileError when the file
// cannot be opened or read; the caller's previous map then stays as it was.
CardMap buildCardMap(const QString &sdFileName, const CardFileSectors &sectors, const RegistrationCheck &isRegistered);

} // namespace th
