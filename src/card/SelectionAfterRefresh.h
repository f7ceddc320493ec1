#pragma once

#include "platform/DriveEntry.h"

#include <QList>
#include <QString>

#include <optional>

namespace th {

// The selected card after the drive list was read again by itself (a card was
// inserted, removed or mounted): it stays selected, at its row in the new
// list, while it is there; a card that is gone is deselected, as "Обновить"
// would do, with a line for the information memo. A card is the same while its
// kind, device and root are (its number in the list may change).
struct SelectionAfterRefresh
{
    int row = -1;
    std::optional<QString> memoLine;
};

SelectionAfterRefresh followSelection(const QList<DriveEntry> &entries, const std::optional<DriveEntry> &selected);

} // namespace th
