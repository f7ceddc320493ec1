#pragma once

#include "card/CardMap.h"
#include "card/CardMapNode.h"

#include <QAbstractItemModel>
#include <QCache>
#include <QIcon>

#include <optional>

namespace th {

// Roles of a card map node: the block's header sector (block nodes only) and
// its state image index.
constexpr int kHeaderSectorRole = Qt::UserRole;
constexpr int kStateImageRole = Qt::UserRole + 1;

// The card map as its tree shows it: the file node, then one node per block
// with its lines below. A block's lines are made when the view first asks
// for them (the rows it paints, the node a person opens), so that a card of
// a hundred thousand blocks is shown at once.
class CardMapModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit CardMapModel(QObject *parent = nullptr);

    // Shows another map; the tree starts again with nothing selected or opened.
    void setMap(CardMap map);
    const CardMap &map() const { return m_map; }

    // The top-level row of the block node that holds the index: 1 for the
    // first block. None for no index and for the file node and its lines.
    std::optional<int> blockRow(const QModelIndex &index) const;
    // The header sector of the block of a top-level row.
    qint64 headerSector(int blockRow) const;
    // The transfer has handled the block: its state image goes.
    void clearStateImage(int blockRow);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // The node of a top-level row with all its lines, made once and kept a while.
    const CardMapNode &topNode(int row) const;
    const CardMapNode *nodeOf(const QModelIndex &index) const;
    QVariant blockData(int row, int role) const;

    CardMap m_map;
    mutable QCache<int, CardMapNode> m_nodes;
    QIcon m_newBlockIcon;
    QIcon m_unregisteredIcon;
};

} // namespace th
