/*
 * Serves a CardMap to a tree view as a Qt item model. A top-level node (the file node at row 0,
 * then one node per block) is built with all its lines only when the view first asks for it, and
 * up to kKeptNodes of them are kept in a QCache. Indexes carry no pointers: the internal id
 * encodes the parent path, so index(), parent(), rowCount() and data() all resolve through
 * nodeOf(), which rebuilds a top node the cache has dropped. Block rows start at 1, so a block's
 * data sits in blocks[row - 1].
 */
#include "card/ui/CardMapModel.h"

#include "card/ui/CardMapIcons.h"

namespace th {

namespace {

// Nodes kept made: far more than a window shows, far fewer than a card holds.
constexpr int kKeptNodes = 4096;

// An index's internal id names its parent: 0 for a top-level node; for a node
// below top-level row t, (t + 1) << kRowBits; for a node below child c of t,
// that with c + 1 in the low bits. A node has fewer children than the low bits hold.
constexpr int kRowBits = 8;
constexpr quintptr kChildMask = (quintptr(1) << kRowBits) - 1;

// The id given to the children of top-level row `row`. For example, row 3 gives 4 << 8 = 1024.
quintptr topLevelId(int row)
{
    return quintptr(row + 1) << kRowBits;
}

// The inverse of topLevelId. The shift drops the low bits, so a grandchild's id also yields its
// top row: 1026 >> 8 = 4, and 4 - 1 = 3.
int topRowOf(quintptr id)
{
    return int(id >> kRowBits) - 1;
}

} // namespace

// Both icons are made once per model and handed out to every block node of that state.
CardMapModel::CardMapModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_nodes(kKeptNodes)
    , m_newBlockIcon(cardMapStateIcon(CardMapNode::kNewBlockImage))
    , m_unregisteredIcon(cardMapStateIcon(CardMapNode::kUnregisteredImage))
{
}

void CardMapModel::setMap(CardMap map)
{
    // The reset brackets both the map change and the cache clear, so views drop every index before
    // the cached nodes behind them are freed.
    beginResetModel();
    m_map = std::move(map);
    m_nodes.clear();
    endResetModel();
}

std::optional<int> CardMapModel::blockRow(const QModelIndex &index) const
{
    if (!index.isValid())
        return std::nullopt;
    // A deeper node takes its top row from the id, whatever its depth. For example, id 1026 gives
    // top row 3.
    const int top = index.internalId() == 0 ? index.row() : topRowOf(index.internalId());
    if (top <= 0)
        return std::nullopt;
    return top;
}

qint64 CardMapModel::headerSector(int blockRow) const
{
    // Block row 1 is blocks[0]. The caller passes a row that blockRow() returned.
    return m_map.blocks.at(blockRow - 1).walked.headerSector;
}

void CardMapModel::clearStateImage(int blockRow)
{
    // The change goes into m_map, not into the cached node. The decoration and state roles are
    // read from m_map.blocks by blockData(), so the cache needs no update.
    m_map.blocks[blockRow - 1].stateIndex = CardMapNode::kNoStateImage;
    const QModelIndex node = index(blockRow, 0);
    emit dataChanged(node, node, {Qt::DecorationRole, kStateImageRole});
}

const CardMapNode &CardMapModel::topNode(int row) const
{
    // QCache::object gives null when the row was never made or has been evicted.
    if (CardMapNode *kept = m_nodes.object(row))
        return *kept;
    auto *made = new CardMapNode(m_map.node(row));
    m_nodes.insert(row, made);
    // Each node costs 1 of kKeptNodes: the cache keeps the one just inserted.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete)
    return *made;
}

// A node is found at one of three levels: id 0 is a top node, low bits 0 is a child of a top node,
// and otherwise it is a grandchild. For example, id 1026 with row 4 gives top 3, then its child 1,
// then that child's child 4. The pointer lives inside the cache entry.
const CardMapNode *CardMapModel::nodeOf(const QModelIndex &index) const
{
    const quintptr id = index.internalId();
    if (id == 0)
        return &topNode(index.row());
    const CardMapNode &top = topNode(topRowOf(id));
    const quintptr child = id & kChildMask;
    // The low bits hold a child number plus one, so 0 means the parent is the top node itself.
    const CardMapNode &parent = child == 0 ? top : top.children.at(qsizetype(child - 1));
    return &parent.children.at(index.row());
}

QModelIndex CardMapModel::index(int row, int column, const QModelIndex &parent) const
{
    // Bounding by rowCount(parent) makes sure the parent's node exists before an index below it is
    // handed out.
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, quintptr(0));
    const quintptr id = parent.internalId();
    if (id == 0)
        return createIndex(row, 0, topLevelId(parent.row()));
    // The parent is a child of a top node. Its children keep the top row's bits and add the
    // parent's row + 1.
    return createIndex(row, 0, id | quintptr(parent.row() + 1));
}

QModelIndex CardMapModel::parent(const QModelIndex &child) const
{
    // An invalid child is treated like a top-level one: both have the root as parent.
    const quintptr id = child.isValid() ? child.internalId() : 0;
    if (id == 0)
        return {};
    const int top = topRowOf(id);
    const quintptr childRow = id & kChildMask;
    // For example, id 1024 has top row 3 (id 0) as parent, and id 1026 has row 1 under top 3 (id
    // 1024).
    if (childRow == 0)
        return createIndex(top, 0, quintptr(0));
    return createIndex(int(childRow - 1), 0, topLevelId(top));
}

int CardMapModel::rowCount(const QModelIndex &parent) const
{
    // The top-level count comes from the map, so nothing is built just to count rows.
    if (!parent.isValid())
        return int(m_map.nodeCount());
    if (parent.column() != 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int CardMapModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant CardMapModel::blockData(int row, int role) const
{
    // Called only for top-level rows above 0.
    const CardMapBlock &block = m_map.blocks.at(row - 1);
    switch (role) {
    case kHeaderSectorRole:
        return block.walked.headerSector;
    case kStateImageRole:
        return block.stateIndex;
    case Qt::DecorationRole:
        // Only these two states have a picture; every other state shows none.
        if (block.stateIndex == CardMapNode::kNewBlockImage)
            return m_newBlockIcon;
        if (block.stateIndex == CardMapNode::kUnregisteredImage)
            return m_unregisteredIcon;
        return {};
    default:
        return {};
    }
}

QVariant CardMapModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Display and tooltip roles give the same text for every kind of node.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return nodeOf(index)->text;
    // Only top-level rows after the file node are block nodes. The file node and all lines answer
    // only the text roles.
    const bool blockNode = index.internalId() == 0 && index.row() > 0;
    return blockNode ? blockData(index.row(), role) : QVariant();
}

} // namespace th
