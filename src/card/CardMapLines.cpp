/*
 * Renders the tree as text lines in depth-first pre-order, indenting by level and adding a marker
 * for a block's state image.
 */
#include "card/CardMapLines.h"

namespace th {

namespace {

constexpr int kIndentPerLevel = 2;

QString stateSuffix(int stateIndex)
{
    switch (stateIndex) {
    case CardMapNode::kNewBlockImage:
        return QStringLiteral(" [не записан]");
    case CardMapNode::kUnregisteredImage:
        return QStringLiteral(" [нет в базе]");
    default:
        return {};
    }
}

void appendLines(QStringList &lines, const CardMapNode &node, int level)
{
    // Level 2 gives four leading spaces; a node with no state image gets no suffix.
    lines << QString(qsizetype{level} * kIndentPerLevel, u' ') + node.text + stateSuffix(node.stateIndex);
    for (const CardMapNode &child : node.children)
        appendLines(lines, child, level + 1);
}

} // namespace

QStringList cardMapLines(const QList<CardMapNode> &nodes)
{
    QStringList lines;
    for (const CardMapNode &node : nodes)
        appendLines(lines, node, 0);
    return lines;
}

} // namespace th
