/*
 * Fills a QTreeWidget from a CardMap in one pass. Each node becomes an item with its children
 * below it, built recursively. Block items carry the header sector and state index in the shared
 * roles, plus the icon for their state. Helpers take a state image off an item and read its header
 * sector back.
 */
#include "card/ui/CardMapTree.h"

#include "card/ui/CardMapIcons.h"

#include <QTreeWidget>

namespace th {

namespace {

// Made once per picture: every block node of a state shares it.
struct StateIcons
{
    QIcon newBlock = cardMapStateIcon(CardMapNode::kNewBlockImage);
    QIcon unregistered = cardMapStateIcon(CardMapNode::kUnregisteredImage);

    const QIcon *forState(int state) const
    {
        if (state == CardMapNode::kNewBlockImage)
            return &newBlock;
        if (state == CardMapNode::kUnregisteredImage)
            return &unregistered;
        return nullptr;
    }
};

// Children are gathered into a list and added in one call rather than one by one.
QTreeWidgetItem *makeItem(const CardMapNode &node, const StateIcons &icons)
{
    auto *item = new QTreeWidgetItem(QStringList(node.text));
    if (node.isBlock()) {
        item->setData(0, kHeaderSectorRole, node.headerSector);
        item->setData(0, kStateImageRole, node.stateIndex);
        if (const QIcon *icon = icons.forState(node.stateIndex))
            item->setIcon(0, *icon);
    }
    QList<QTreeWidgetItem *> children;
    children.reserve(node.children.size());
    for (const CardMapNode &child : node.children)
        children.append(makeItem(child, icons));
    item->addChildren(children);
    return item;
}

} // namespace

void fillCardMapTree(QTreeWidget &tree, const CardMap &map)
{
    // Both icons are made once per fill and shared by every item.
    const StateIcons icons;
    QList<QTreeWidgetItem *> items;
    items.reserve(map.nodeCount());
    for (qsizetype k = 0; k < map.nodeCount(); ++k)
        items.append(makeItem(map.node(k), icons));

    // All items are built before the tree is touched. Clearing and inserting with updates off
    // means the tree repaints once, not once per item.
    tree.setUpdatesEnabled(false);
    tree.clear();
    tree.addTopLevelItems(items);
    tree.setUpdatesEnabled(true);
}

void clearStateImage(QTreeWidgetItem &item)
{
    item.setData(0, kStateImageRole, CardMapNode::kNoStateImage);
    item.setIcon(0, QIcon());
}

qint64 itemHeaderSector(const QTreeWidgetItem &item)
{
    const QVariant sector = item.data(0, kHeaderSectorRole);
    // The file node and all lines have no header sector role, so they give kNoSector.
    return sector.isValid() ? sector.toLongLong() : CardMapNode::kNoSector;
}

} // namespace th
