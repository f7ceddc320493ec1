// A card read, transferred and prepared as root through a real udisksd (the
// fixture's own daemons): raw sectors come from Block.OpenDevice, formatting
// from Filesystem.Unmount, Block.Format and Filesystem.Mount.
#include "UDisksLoopCard.h"
#include "card/CardMapFixture.h"
#include "card/MarkerSector.h"
#include "platform/CardAccess.h"
#include "platform/RawVolume.h"
#include "platform/SystemBus.h"
#include "platform/UDisksClient.h"
#include "support/ProgramRun.h"
#include "support/BuildTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace th {
namespace {

using test::ProgramRun;

using UDisksCard = test::UDisksTest;

constexpr qint64 kMiB = 1 << 20;
constexpr qint64 kPieceBytes = qint64(MarkerSector::kSectorsPerPiece) * kSectorSize;

// Reads one raw sector read-only; if the read fails, EXPECT_TRUE records the failure without
// stopping the test, and the zero-filled buffer from SectorBuffer bytes{} is returned.
SectorBuffer sectorOf(const QString &device, std::uint32_t sector)
{
    SectorBuffer bytes{};
    EXPECT_TRUE(RawVolume::open(device, RawVolume::Mode::ReadOnly).readSector(sector, bytes));
    return bytes;
}

// Each thservice step runs as its own process with the fixture's environment, so it talks to the
// fixture's udisksd and not the machine's.
TEST_F(UDisksCard, SelectionMapTransferAndRecordedFlags)
{
    test::UDisksLoopCard &card = *loopCard;
    ASSERT_TRUE(card.format(QStringLiteral("TornvelSD")) && card.mount()) << card.failure().toStdString();
    // The marker is written through OpenDevice too.
    ASSERT_TRUE(card.initialise(test::CardMapFixture::threeBlocks().bytes(kPieceBytes)))
        << card.failure().toStdString();
    // Expected first and last sectors come from the marker read off the card itself, not from
    // constants, so the card-info lines below hold whatever sectors initialise chose.
    const MarkerSector marker = MarkerSector::decode(sectorOf(card.device(), MarkerSector::kSector));

    const QProcessEnvironment env = daemons->environment();
    const ProgramRun info = test::runThservice({QStringLiteral("card-info"), card.mountPoint()}, env);
    ASSERT_EQ(info.code, 0) << info.err.toStdString();
    // mid(1) skips the first output line, the selection line, and compares the rest; 7 occupied
    // sectors follow from the three-block map written above.
    EXPECT_EQ(info.out.mid(1), QStringList({QStringLiteral("Начальный сектор файла - %1").arg(marker.firstSector),
                                            QStringLiteral("Последний сектор файла - %1").arg(marker.endSector),
                                            QStringLiteral("Занято секторов - 7")}));

    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // The same data folder goes to both map runs and to transfer, so the second map sees the
    // database that transfer wrote.
    const QStringList withData{QStringLiteral("--data"), data.path()};
    const ProgramRun before = test::runThservice(QStringList{QStringLiteral("map"), card.mountPoint()} + withData, env);
    ASSERT_EQ(before.code, 0) << before.err.toStdString();
    // Before transfer, each of the three blocks is marked as absent from the database.
    EXPECT_EQ(before.out.filter(QStringLiteral("[нет в базе]")).size(), 3);

    const ProgramRun transfer =
        test::runThservice(QStringList{QStringLiteral("transfer"), card.mountPoint(), QStringLiteral("--all"),
                                       QStringLiteral("--location"), QStringLiteral("Склад"),
                                       QStringLiteral("--company"), QStringLiteral("ООО"), QStringLiteral("--person"),
                                       QStringLiteral("Иванов")}
                               + withData,
                           env);
    ASSERT_EQ(transfer.code, 0) << transfer.err.toStdString();
    EXPECT_TRUE(
        QFileInfo::exists(QDir(data.path()).filePath(test::CardMapFixture::kFirstInstrument + QStringLiteral(".THD"))));

    // Every block is marked recorded on the card.
    const ProgramRun after = test::runThservice(QStringList{QStringLiteral("map"), card.mountPoint()} + withData, env);
    ASSERT_EQ(after.code, 0) << after.err.toStdString();
    const QStringList blocks = after.out.filter(QStringLiteral("Данные с ТГ"));
    ASSERT_EQ(blocks.size(), 3);
    // After transfer no block line keeps a bracketed note such as "[нет в базе]".
    for (const QString &line : blocks)
        EXPECT_FALSE(line.contains(u'[')) << line.toStdString();
    EXPECT_EQ(after.out.filter(QStringLiteral("Блок данных был записан на диск -      Да")).size(), 3);
}

TEST_F(UDisksCard, PreparationFormatsCreatesTheFileAndMarksIt)
{
    test::UDisksLoopCard &card = *loopCard;
    ASSERT_TRUE(card.format(QStringLiteral("OLD")) && card.mount()) << card.failure().toStdString();
    // Something from before, which formatting removes.
    QFile old(QDir(card.mountPoint()).filePath(QStringLiteral("old.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // prepare is run with the work folder as its working directory, so the check below that the
    // folder is still empty shows it leaves no files behind.
    const ProgramRun prepare =
        test::runProgram(test::thserviceProgram(),
                         {QStringLiteral("--device"), card.device(), QStringLiteral("prepare"), card.device(),
                          QStringLiteral("--percent"), QStringLiteral("50"), QStringLiteral("--yes")},
                         daemons->environment(), work.path());
    const QStringList &lines = prepare.out;
    const std::string out = lines.join(u'\n').toStdString();
    ASSERT_EQ(prepare.code, 0) << out << prepare.err.toStdString();
    // The window's log shows the steps of UDisks2 after its first two lines.
    const QString mountPoint = QStringLiteral("/media/root/TornvelSD");
    // The first five lines are compared as a block, so their order is part of the check: unmount,
    // format, mount, a blank line, then completion.
    EXPECT_EQ(lines.mid(0, 5), QStringList({QStringLiteral("Карта отмонтирована: /media/root/OLD"),
                                            QStringLiteral("Карта отформатирована: exFAT, метка TornvelSD"),
                                            QStringLiteral("Карта смонтирована: ") + mountPoint, QStringLiteral(" "),
                                            QStringLiteral("Форматирование завершено")}))
        << out;
    EXPECT_TRUE(lines.contains(QStringLiteral("Выполнено 100%, Создание файла завершено"))) << out;
    EXPECT_TRUE(QDir(work.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(mountPoint).filePath(QStringLiteral("old.txt"))));

    // The file takes half the free space in whole MiB; the marker names it.
    const qint64 size = QFileInfo(QDir(mountPoint).filePath(QStringLiteral("TH_Data.bin"))).size();
    ASSERT_GT(size, 0);
    // The file's size must be a whole number of MiB (multiple of kMiB, 1048576 bytes); the bounds
    // leave room for how much space the filesystem leaves free.
    EXPECT_EQ(size % kMiB, 0);
    EXPECT_GE(size / kMiB, 25);
    EXPECT_LE(size / kMiB, 32);
    const SectorBuffer markerBytes = sectorOf(card.device(), MarkerSector::kSector);
    ASSERT_TRUE(MarkerSector::isValid(markerBytes));
    const MarkerSector marker = MarkerSector::decode(markerBytes);
    // One MiB spans 2048 sectors of 512 bytes, so a 30 MiB file gives endSector = firstSector +
    // 61440.
    EXPECT_EQ(qint64(marker.endSector), qint64(marker.firstSector) + 2048 * (size / kMiB));
    const SectorBuffer header = sectorOf(card.device(), marker.firstSector);
    // The file's first sector must start with its 44-byte header, which shows the marker points at
    // the file itself.
    EXPECT_EQ(std::memcmp(header.data(), "TH_Data.bin - data file for ThermoHygrometer", 44), 0);
    EXPECT_EQ(lines.last(), QStringLiteral("Первый и последний сектора файла \"Data.bin\" - %1...%2")
                                .arg(marker.firstSector)
                                .arg(marker.endSector));
    // UDisks2's own view of the block must agree with what prepare reports: exFAT, the new label
    // and exactly one mount point at the path above.
    const UDisksObjects objects = UDisksClient(systemBus()).objects();
    const UDisksBlock *block = objects.blockNamedBy(card.device());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->idType, QStringLiteral("exfat"));
    EXPECT_EQ(block->idLabel, QStringLiteral("TornvelSD"));
    EXPECT_EQ(block->mountPoints, QStringList(mountPoint));

    const ProgramRun info = test::runThservice({QStringLiteral("card-info"), mountPoint}, daemons->environment());
    EXPECT_EQ(info.code, 0) << info.err.toStdString();
    // A freshly prepared file holds no data blocks; value(3) yields an empty string rather than
    // crashing when fewer lines come out.
    EXPECT_EQ(info.out.value(3), QStringLiteral("Занято секторов - 0"));
}

} // namespace
} // namespace th
