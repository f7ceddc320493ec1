/*
 * Tests buildCardMap, which reads a card file and returns a CardMap. Node 0 describes the file,
 * using the sector values passed in as CardFileSectors. Each later node describes one block header
 * found while walking the file, with children for the times, the three descriptors, the data sizes
 * and the recorded flag. The map also carries a state image per block, a newBlocks flag,
 * lastUsedSector, the last instrument number and the last header sector read. Files are built with
 * CardFileBuilder through the fixture, and a RegistrationCheck callback tells whether an
 * instrument number is known.
 */
#include "CardMapFixture.h"

#include "card/CardMap.h"
#include "card/CardMapLines.h"
#include "card/FileHeader.h"
#include "common/Errors.h"

#include <QSet>

#include <gtest/gtest.h>

namespace th {
namespace {

using test::CardMapFixture;

// 4128 and 6176 come out unchanged as the file node's start and last sector lines.
constexpr CardFileSectors kSectors{4128, 6176, 7};

RegistrationCheck registeredAmong(const QSet<QString> &numbers)
{
    // The set is captured by value, so the callback stays usable after the argument is gone.
    return [numbers](const QString &number) { return numbers.contains(number); };
}

struct CardMapBuild : ::testing::Test, CardMapFixture
{
    CardMap build(const CardFileBuilder &builder, const RegistrationCheck &registered)
    {
        write(builder.bytes());
        // The map is built from the same path the bytes were just written to.
        return buildCardMap(cardPath(), kSectors, registered);
    }

    static QList<int> states(const CardMap &map)
    {
        QList<int> out;
        // Starting at 1 skips the file node, so the list holds one state per block, in file order.
        for (qsizetype i = 1; i < map.nodeCount(); ++i)
            out << map.node(i).stateIndex;
        return out;
    }
};

TEST_F(CardMapBuild, FileNodeAndBlockTreeHoldEveryTextInOrder)
{
    const CardMap map = build(threeBlocks(), registeredAmong({kFirstInstrument, kSecondInstrument}));

    ASSERT_EQ(map.nodeCount(), 4);
    // Only the file node and the first block are compared line by line. The start time shows
    // seconds, while the midnight end time shows the date alone.
    EXPECT_EQ(cardMapLines({map.node(0), map.node(1)}), QStringList({
                                                            QStringLiteral("Файл \"") + cardPath() + u'"',
                                                            "  Начальный сектор файла - 4128",
                                                            "  Последний сектор файла - 6176",
                                                            "  Занято секторов - 7",
                                                            "1 Данные с ТГ №TH-01_____001234",
                                                            "  Время начала блока - 09.02.2019 10:05:00",
                                                            "  Время конца блока - 10.02.2019",
                                                            "  Термогигрометр",
                                                            "    Номер ТГ - TH-01_____001234",
                                                            "    Следующая поверка - 15/03/2021",
                                                            "    UID ТГ - 0102030405060708090A0B0C",
                                                            "  Внутренний датчик",
                                                            "    Номер датчика - SI-IN_____001234",
                                                            "    Следующая поверка - 15/03/2021",
                                                            "    UID датчика - A0A1A2A3A4A5A6A7A8A9AAAB",
                                                            "  Внешний датчик",
                                                            "    Номер датчика - SI-EX_____001234",
                                                            "    Следующая поверка - 15/03/2021",
                                                            "    UID датчика - B0B1B2B3B4B5B6B7B8B9BABB",
                                                            "  Блок данных",
                                                            "    Всего точек данных - 100",
                                                            "    Длина данных в байтах - 604",
                                                            "    Длина блока в секторах - 3",
                                                            "    Начальный сектор блока - 1",
                                                            "  Блок данных был записан на диск -      Да",
                                                        }));
    EXPECT_EQ(map.node(2).text, QStringLiteral("2 Данные с ТГ №TH-02_____005678"));
    EXPECT_EQ(map.node(3).text, QStringLiteral("3 Данные с ТГ №TH-01_____001234"));
    // The block children are start time, end time, instrument, internal sensor, external sensor,
    // data block and recorded flag, so index 5 is the data subtree and last() is the flag line.
    EXPECT_EQ(map.node(3).children.last().text, QStringLiteral("Блок данных был записан на диск -      Нет"));
    EXPECT_EQ(map.node(3).children.at(5).children.first().text, QStringLiteral("Всего точек данных - 170"));
    // 11.02.2019 10:05 plus 169 minutes is 12:54.
    EXPECT_EQ(map.node(3).children.at(1).text, QStringLiteral("Время конца блока - 11.02.2019 12:54:00"));

    const QList<qint64> sectors{map.node(1).headerSector, map.node(2).headerSector, map.node(3).headerSector};
    // The first block takes 3 sectors (1 to 3), the empty second block takes only its header at 4,
    // and the third starts at 5.
    EXPECT_EQ(sectors, QList<qint64>({1, 4, 5}));
    // 5 * 512 = 2560, the header's byte offset in the file.
    EXPECT_EQ(map.node(3).headerPosition(), 5 * 512);
    EXPECT_FALSE(map.node(0).isBlock());
    EXPECT_EQ(map.lastUsedSector, 7);
    // blockCount is 3 while nodeCount is 4, so the file node is not counted as a block.
    EXPECT_EQ(map.blockCount(), 3);
}

TEST_F(CardMapBuild, StateImagesTellNewBlocksAndUnregisteredInstruments)
{
    struct Case
    {
        const char *name;
        QList<bool> recorded;
        QSet<QString> registered;
        QList<int> states;
        bool newBlocks;
    };
    constexpr int none = CardMapNode::kNoStateImage;
    constexpr int fresh = CardMapNode::kNewBlockImage;
    constexpr int unknown = CardMapNode::kUnregisteredImage;
    // The first instrument owns blocks 1 and 3 and the second owns block 2. An unregistered
    // instrument gets kUnregisteredImage even when its block is not recorded, and in every row
    // newBlocks is true exactly when some state is not none.
    const Case cases[] = {
        {"all recorded and registered",
         {true, true, true},
         {kFirstInstrument, kSecondInstrument},
         {none, none, none},
         false},
        {"recorded but unregistered", {true, true, true}, {kFirstInstrument}, {none, unknown, none}, true},
        {"not recorded", {true, false, true}, {kFirstInstrument, kSecondInstrument}, {none, fresh, none}, true},
        {"unregistered wins over not recorded",
         {false, false, true},
         {kSecondInstrument},
         {unknown, fresh, unknown},
         true},
        {"nothing registered", {true, true, true}, {}, {unknown, unknown, unknown}, true},
    };
    const QDateTime at(QDate(2020, 6, 1), QTime(8, 0));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CardFileBuilder b;
        // One reading per block, with start equal to end, keeps the blocks one data sector long.
        b.appendBlock(header(kFirstInstrument, 1, c.recorded[0], at, at), readings(1));
        b.appendBlock(header(kSecondInstrument, 1, c.recorded[1], at, at), readings(1));
        b.appendBlock(header(kFirstInstrument, 1, c.recorded[2], at, at), readings(1));
        const CardMap map = build(b, registeredAmong(c.registered));
        EXPECT_EQ(states(map), c.states);
        EXPECT_EQ(map.newBlocks, c.newBlocks);
    }
}

TEST_F(CardMapBuild, AnyNonzeroFlagCountsAsRecorded)
{
    const QDateTime at(QDate(2020, 6, 1), QTime(8, 0));
    BlockHeader h = header(kFirstInstrument, 1, true, at, at);
    // 0x80 is neither 0 nor 1, so this shows the flag is read as zero or nonzero.
    h.recordedFlag = 0x80;
    CardFileBuilder b;
    b.appendBlock(h, readings(1));
    const CardMap map = build(b, registeredAmong({kFirstInstrument}));
    EXPECT_EQ(states(map), QList<int>{CardMapNode::kNoStateImage});
    EXPECT_EQ(map.node(1).children.last().text, QStringLiteral("Блок данных был записан на диск -      Да"));
}

TEST_F(CardMapBuild, EmptyCardHasTheFileNodeAloneAndIsShownAnyway)
{
    const QDateTime at(QDate(2020, 6, 1), QTime(8, 0));
    CardFileBuilder b;
    b.appendBlock(header(kFirstInstrument, 1, false, at, at), readings(1));
    // With no used sectors the appended block is never reached, so the map holds the file node
    // alone with its three sector lines.
    b.setLastUsedSector(0);
    int asked = 0;
    const CardMap map = build(b, [&](const QString &) {
        ++asked;
        return false;
    });

    ASSERT_EQ(map.nodeCount(), 1);
    EXPECT_EQ(map.node(0).children.size(), 3);
    EXPECT_TRUE(map.isEmptyCard());
    // An empty card is shown even when the argument is false, while a card with data needs true
    // (see the next test).
    EXPECT_TRUE(map.mustShow(false));
    EXPECT_FALSE(map.newBlocks);
    EXPECT_TRUE(map.thNumberString.isEmpty());
    EXPECT_TRUE(map.blockHeaderBuffer.isEmpty());
    // Registration is never asked when no block is read.
    EXPECT_EQ(asked, 0);
}

TEST_F(CardMapBuild, ShownOnlyWhenAskedForACardWithData)
{
    const CardMap map = build(threeBlocks(), registeredAmong({}));
    EXPECT_FALSE(map.mustShow(false));
    EXPECT_TRUE(map.mustShow(true));
}

TEST_F(CardMapBuild, DamagedLengthsGiveNegativeDataPoints)
{
    const QDateTime at(QDate(2020, 6, 1), QTime(8, 0));
    BlockHeader h = header(kFirstInstrument, 0, true, at, at);
    // With a zero data length the point count comes out as -1 and is printed as it is, not
    // refused.
    h.dataLength = 0;
    h.blockLength = 5;
    CardFileBuilder b;
    b.appendBlock(h, {});
    // Four zero sectors after the header give the file the five sectors the header claims.
    for (int i = 0; i < 4; ++i)
        b.appendSector(QByteArray(512, '\0'));
    const CardMap map = build(b, registeredAmong({}));
    ASSERT_EQ(map.nodeCount(), 2);
    const CardMapNode data = map.node(1).children.at(5);
    EXPECT_EQ(data.text, QStringLiteral("Блок данных"));
    EXPECT_EQ(data.children.at(0).text, QStringLiteral("Всего точек данных - -1"));
    EXPECT_EQ(data.children.at(1).text, QStringLiteral("Длина данных в байтах - 0"));
    EXPECT_EQ(data.children.at(2).text, QStringLiteral("Длина блока в секторах - 5"));
}

TEST_F(CardMapBuild, LastBlockGivesNumberStringAndHeaderBuffer)
{
    const CardFileBuilder b = threeBlocks();
    const CardMap map = build(b, registeredAmong({}));
    // Taken from the third and last block, which belongs to the first instrument.
    EXPECT_EQ(map.thNumberString, kFirstInstrument);
    // The walk ended by the used-sector count: the buffer holds the last header.
    EXPECT_EQ(map.blockHeaderBuffer, b.bytes().mid(5 * 512, 512));
}

TEST_F(CardMapBuild, WalkEndingWithoutMagicKeepsEarlierBlocksAndTheTestedSector)
{
    CardFileBuilder b = threeBlocks();
    b.setLastUsedSector(100);
    // Raising the used-sector count to 100 keeps the walk from ending at sector 7, and 64 sectors
    // of padding give it room to read on.
    QByteArray bytes = b.bytes(64 * 512);
    // Changing the first byte is enough to remove the header's magic.
    bytes[5 * 512] = 'x'; // the third header loses its magic
    write(bytes);
    const CardMap map = buildCardMap(cardPath(), kSectors, registeredAmong({}));
    // The walk stops at sector 5 but keeps blocks 1 and 2. The number string comes from block 2,
    // the buffer holds the rejected sector, and lastUsedSector keeps the value from the file.
    ASSERT_EQ(map.nodeCount(), 3);
    EXPECT_EQ(map.thNumberString, kSecondInstrument);
    EXPECT_EQ(map.blockHeaderBuffer, bytes.mid(5 * 512, 512));
    EXPECT_EQ(map.lastUsedSector, 100);
}

TEST_F(CardMapBuild, RegistrationIsAskedOncePerInstrument)
{
    QStringList asked;
    build(threeBlocks(), [&](const QString &number) {
        asked << number;
        return true;
    });
    // The first instrument owns two blocks but is asked about once, and the numbers come in order
    // of first appearance.
    EXPECT_EQ(asked, QStringList({kFirstInstrument, kSecondInstrument}));
}

TEST_F(CardMapBuild, MissingFileRaisesFileErrorNamingIt)
{
    try {
        buildCardMap(cardPath(), kSectors, registeredAmong({}));
        FAIL() << "no error";
    } catch (const FileError &e) {
        // The message must name the file path.
        EXPECT_TRUE(e.message().contains(cardPath())) << e.message().toStdString();
    }
}

} // namespace
} // namespace th
