/*
 * Turns a selection in the card map tree into block-level interface state. It finds the top-level
 * node that holds the selection and, for a selected block node, enables the block buttons and
 * fills the three labels.
 */
#include "card/CardMapClick.h"

namespace th {

namespace {

constexpr qsizetype kFileNodeIndex = 0;
constexpr qsizetype kStartTimeChild = 0;
constexpr qsizetype kEndTimeChild = 1;

// A missing child gives an empty text, so a block node without children yields empty time labels.
QString childText(const CardMapNode &node, qsizetype index)
{
    return index < node.children.size() ? node.children.at(index).text : QString();
}

} // namespace

std::optional<qsizetype> dataBlockRootIndex(const QList<qsizetype> &selectionPath)
{
    // The first path element is the top-level index; 0 is the file node, which has no block.
    if (selectionPath.isEmpty() || selectionPath.first() == kFileNodeIndex)
        return std::nullopt;
    return selectionPath.first();
}

CardMapClick cardMapClick(const CardMapNode *block)
{
    CardMapClick click;
    if (!block)
        return click;
    click.blockButtons = true;
    click.labels = BlockLabels{block->text, childText(*block, kStartTimeChild), childText(*block, kEndTimeChild)};
    return click;
}

} // namespace th
