/*
 * Checks how followSelection keeps, moves or drops the selected card when the drive list is
 * refreshed, and when it returns a memo line.
 */
#include "card/SelectionAfterRefresh.h"

#include <gtest/gtest.h>

namespace th {
namespace {

// Builds a 1 GiB volume entry; position is the number shown after # in the memo line.
DriveEntry volume(const char *root, const char *device, int position)
{
    return {DriveEntry::Kind::Volume, QString::fromLatin1(root), QString::fromLatin1(device), 1ull << 30, position};
}

TEST(SelectionAfterRefresh, SelectedCardStaysWhilePresentAndIsDeselectedWithALineWhenGone)
{
    const DriveEntry card = volume("/media/u/CARD", "/dev/sdb1", 3);
    const DriveEntry other = volume("/media/u/OTHER", "/dev/sdc1", 4);

    // Another card came before it: same card, new row and number.
    const SelectionAfterRefresh moved = followSelection({other, volume("/media/u/CARD", "/dev/sdb1", 5)}, card);
    // The card is matched by root and device, not by position: it is found at row 1 with number 5,
    // and no line is written.
    EXPECT_EQ(moved.row, 1);
    EXPECT_FALSE(moved.memoLine);

    // Taken out, or mounted elsewhere: deselected, with the line.
    for (const QList<DriveEntry> &entries :
         {QList<DriveEntry>{other}, QList<DriveEntry>{volume("/media/u/CARD1", "/dev/sdb1", 3)}}) {
        // Whether the card was removed or remounted under another root, it is deselected. The line
        // names its old root, its size as 1,0 Gb and its old number 3.
        const SelectionAfterRefresh gone = followSelection(entries, card);
        EXPECT_EQ(gone.row, -1);
        EXPECT_EQ(gone.memoLine.value_or(QString()).toStdString(),
                  "Карта </media/u/CARD 1,0 Gb, #3> извлечена, выбор снят");
    }

    // With nothing selected there is nothing to follow: the row is -1 and there is no line.
    const SelectionAfterRefresh none = followSelection({card, other}, std::nullopt);
    EXPECT_EQ(none.row, -1);
    EXPECT_FALSE(none.memoLine);
}

} // namespace
} // namespace th
