#pragma once

#include "card/CardMap.h"
#include "card/CardMapNode.h"

#include <QList>
#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

namespace th {

// Roles of a card map item: the block's header sector (block nodes only) and
// its state image index.
constexpr int kHeaderSectorRole = Qt::UserRole;
constexpr int kStateImageRole = Qt::UserRole + 1;

// Replaces the tree's items by the map's nodes, in one batch with updates off,
// so that thousands of blocks are inserted quickly.
void fillCardMapTree(QTreeWidget &tree, const CardMap &map);

// Takes a block node's state image away (the transfer has handled the block).
void clearStateImage(QTreeWidgetItem &item);

// The header sector an item carries, or CardMapNode::kNoSector.
qint64 itemHeaderSector(const QTreeWidgetItem &item);

} // namespace th
