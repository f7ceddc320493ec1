/*
 * Finds the selected card in the new drive list by kind, device and root. It gives the card's row,
 * or -1 and a memo line when the card is gone; with no selection it gives -1 and no line.
 */
#include "card/SelectionAfterRefresh.h"

namespace th {

SelectionAfterRefresh followSelection(const QList<DriveEntry> &entries, const std::optional<DriveEntry> &selected)
{
    if (!selected)
        return {};
    for (qsizetype row = 0; row < entries.size(); ++row) {
        const DriveEntry &entry = entries[row];
        if (entry.kind == selected->kind && entry.device == selected->device && entry.root == selected->root)
            return {int(row), std::nullopt};
    }
    return {-1, QStringLiteral("Карта <") + selected->text() + QStringLiteral("> извлечена, выбор снят")};
}

} // namespace th
