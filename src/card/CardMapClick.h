#pragma once

#include "card/CardMapNode.h"

#include <QList>
#include <QString>

#include <optional>

namespace th {

// The service tab's labels of the selected block: its text and the texts of
// its first two children (start and end time).
struct BlockLabels
{
    QString lDataBlock;
    QString lDataBlockBeg;
    QString lDataBlockEnd;

    bool operator==(const BlockLabels &) const = default;
};

// What a click on the card map changes.
struct CardMapClick
{
    // "Запустить", "Выбранный блок", "UnReс" and the main window's "Сбросить флаг считанных данных".
    bool blockButtons = false;
    // Set only when a block is selected; the labels keep their texts otherwise.
    std::optional<BlockLabels> labels;

    bool operator==(const CardMapClick &) const = default;
};

// Index of the top-level block node that holds the selection, given as the
// path of child indexes from the top level. Nothing when nothing is selected
// or the selection lies in the file node (the first top-level node).
std::optional<qsizetype> dataBlockRootIndex(const QList<qsizetype> &selectionPath);

// The click on the tree with the selected block node, or none.
CardMapClick cardMapClick(const CardMapNode *block);

} // namespace th
