#pragma once

#include <QList>
#include <QString>

namespace th {

// One node of the card map tree: its text, its children in order, and for a
// block node the block's header sector and its state image.
struct CardMapNode
{
    // State images of a block node.
    static constexpr int kNoStateImage = -1;     // recorded, instrument registered
    static constexpr int kNewBlockImage = 2;     // not yet recorded
    static constexpr int kUnregisteredImage = 3; // instrument without a database file
    // headerSector of a node that stands for no block.
    static constexpr qint64 kNoSector = -1;

    QString text;
    QList<CardMapNode> children;
    qint64 headerSector = kNoSector;
    int stateIndex = kNoStateImage;

    bool isBlock() const { return headerSector != kNoSector; }
    // Byte position of the block header sector in the card data file.
    qint64 headerPosition() const;

    bool operator==(const CardMapNode &) const = default;
};

} // namespace th
