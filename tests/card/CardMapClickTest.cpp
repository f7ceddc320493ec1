/*
 * Tests how a selection in the card map tree is interpreted. dataBlockRootIndex takes the row path
 * of the selected item from the top level down. It returns the top-level row when that row is a
 * block node, and treats row 0 as the file node. cardMapClick turns a selected block node into a
 * result that enables the block buttons and carries the texts for the three service labels; a null
 * node gives the default result.
 */
#include "card/CardMapClick.h"

#include <gtest/gtest.h>

#include <vector>

namespace th {
namespace {

TEST(CardMapClick, SelectionFindsItsTopLevelBlock)
{
    struct Case
    {
        QList<qsizetype> path;
        std::optional<qsizetype> block;
    };
    // Only the first element of the path decides the result. Deeper elements show that any
    // descendant of a block still maps to that block.
    const Case cases[] = {
        {{}, std::nullopt},     // nothing selected
        {{0}, std::nullopt},    // the file node
        {{0, 2}, std::nullopt}, // a child of the file node
        {{1}, 1},               // a block node
        {{3, 0}, 3},            // its start time
        {{2, 4, 1}, 2},         // a grandchild: a sensor's re-check date
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<qsizetype>(c.path.begin(), c.path.end())));
        EXPECT_EQ(dataBlockRootIndex(c.path), c.block);
    }
}

TEST(CardMapClick, BlockEnablesButtonsAndFillsTheServiceLabels)
{
    // The expected labels are the block node's own text followed by the texts of its two children,
    // in order. The trailing 7 plays no part in the labels.
    const CardMapNode block{QStringLiteral("2 Данные с ТГ №TH-01_____001234"),
                            {{QStringLiteral("Время начала блока - 09.02.2019 10:05:00"), {}},
                             {QStringLiteral("Время конца блока - 10.02.2019"), {}}},
                            7};
    const CardMapClick click = cardMapClick(&block);
    EXPECT_TRUE(click.blockButtons);
    ASSERT_TRUE(click.labels);
    EXPECT_EQ(*click.labels, (BlockLabels{QStringLiteral("2 Данные с ТГ №TH-01_____001234"),
                                          QStringLiteral("Время начала блока - 09.02.2019 10:05:00"),
                                          QStringLiteral("Время конца блока - 10.02.2019")}));
}

TEST(CardMapClick, NoBlockDisablesButtonsAndLeavesLabels)
{
    // A null node gives a default CardMapClick: the block buttons are not enabled and there are no
    // labels to apply.
    EXPECT_EQ(cardMapClick(nullptr), CardMapClick{});
}

} // namespace
} // namespace th
