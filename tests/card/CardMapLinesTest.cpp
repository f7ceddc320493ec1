/*
 * Checks that cardMapLines flattens a list of CardMapNode trees depth first, indenting each line
 * by two spaces per level. A node's own line gets a bracketed suffix chosen by its state image,
 * and kNoStateImage adds none. Children never inherit the suffix, and an empty list gives no
 * lines.
 */
#include "card/CardMapLines.h"

#include <gtest/gtest.h>

namespace th {
namespace {

CardMapNode blockNode(const QString &text, int state)
{
    // Every block node gets the same two-level subtree, so in the expected output only the header
    // lines differ between blocks.
    return {text, {{QStringLiteral("Блок данных"), {{QStringLiteral("Всего точек данных - 3"), {}}}}}, 1, state};
}

TEST(CardMapLines, TwoSpacesPerLevelAndStateSuffixes)
{
    // The file node leaves its state at the default, and its line comes out with no suffix.
    const QList<CardMapNode> nodes{
        {QStringLiteral("Файл \"/media/card/TH_Data.bin\""), {{QStringLiteral("Занято секторов - 0"), {}}}},
        blockNode(QStringLiteral("1 Данные с ТГ №A"), CardMapNode::kNoStateImage),
        blockNode(QStringLiteral("2 Данные с ТГ №B"), CardMapNode::kNewBlockImage),
        blockNode(QStringLiteral("3 Данные с ТГ №C"), CardMapNode::kUnregisteredImage),
    };
    // kNewBlockImage adds " [не записан]" and kUnregisteredImage adds " [нет в базе]", each after
    // the text of the block line only.
    EXPECT_EQ(cardMapLines(nodes), QStringList({
                                       "Файл \"/media/card/TH_Data.bin\"",
                                       "  Занято секторов - 0",
                                       "1 Данные с ТГ №A",
                                       "  Блок данных",
                                       "    Всего точек данных - 3",
                                       "2 Данные с ТГ №B [не записан]",
                                       "  Блок данных",
                                       "    Всего точек данных - 3",
                                       "3 Данные с ТГ №C [нет в базе]",
                                       "  Блок данных",
                                       "    Всего точек данных - 3",
                                   }));
}

TEST(CardMapLines, NoNodesNoLines)
{
    EXPECT_TRUE(cardMapLines({}).isEmpty());
}

} // namespace
} // namespace th
