// card-info and map run as the program on a loop-mounted exFAT volume
// prepared like a card: data file written through the mount, marker sector raw.
#include "CardMapFixture.h"
#include "support/ExfatLoopVolume.h"

#include "card/CardVolume.h"
#include "card/MarkerSector.h"
#include "card/MarkerWriter.h"
#include "platform/DriveList.h"
#include "platform/RawVolume.h"
#include "support/ProgramRun.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace th {
namespace {

using test::CardMapFixture;
using test::ExfatLoopVolume;
using test::runThservice;

// The data file is sized to exactly one piece of marker sectors, and the same count goes into
// recordedBlocks when the marker is written.
constexpr std::uint32_t kPieces = 1;

// flush hands the bytes to the operating system, and fsync forces them out to the loop device.
// Later raw reads of the device then see the file's sectors.
void writeThroughMount(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    ASSERT_TRUE(file.flush());
    ASSERT_EQ(::fsync(file.handle()), 0);
}

TEST(CardMapEndToEnd, CardInfoAndMapOnAPreparedExfatCard)
{
    ExfatLoopVolume card;
    // When the loop volume could not be set up, skipReason says why and the test is skipped rather
    // than failed.
    if (!card.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << card.skipReason().toStdString();
    // The canonical path resolves symbolic links, so the expected "Файл" line compares equal to
    // the path the program prints.
    const QString mountPoint = QFileInfo(card.mountPoint()).canonicalFilePath();
    const QString dataFile = QDir(mountPoint).filePath(QStringLiteral("TH_Data.bin"));
    const QByteArray bytes = CardMapFixture::threeBlocks().bytes(kPieces * MarkerSector::kSectorsPerPiece * 512);
    writeThroughMount(dataFile, bytes);

    std::optional<DriveEntry> entry;
    // The drive list is asked about this one device. The matching entry is kept so its display
    // text can be compared with the program's output.
    for (const DriveEntry &e : DriveList().entries({card.device()}, {})) {
        if (e.device == card.device())
            entry = e;
    }
    ASSERT_TRUE(entry);
    test::ScriptedDialogs dialogs;
    CardVolume volume(dialogs);
    volume.setSelectedEntry(entry);
    volume.recordedBlocks = kPieces;
    // markSectors writes the marker sector raw to the device. If it fails, the texts of the
    // scripted dialogs give the reason.
    ASSERT_TRUE(markSectors(volume)) << dialogs.texts().join(u'\n').toStdString();
    SectorBuffer markerBytes{};
    // Reading the marker back raw gives the first and end sectors that card-info and map are
    // expected to print.
    ASSERT_TRUE(
        RawVolume::open(card.device(), RawVolume::Mode::ReadOnly).readSector(MarkerSector::kSector, markerBytes));
    const MarkerSector marker = MarkerSector::decode(markerBytes);

    const test::ProgramRun info = runThservice({QStringLiteral("card-info"), mountPoint});
    EXPECT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_EQ(info.out, QStringList({QStringLiteral("Выбрано <") + entry->text() + u'>',
                                     QStringLiteral("Начальный сектор файла - %1").arg(marker.firstSector),
                                     QStringLiteral("Последний сектор файла - %1").arg(marker.endSector),
                                     QStringLiteral("Занято секторов - 7")}));
    // The device names the same card, and the drive list offers it once named.
    EXPECT_EQ(runThservice({QStringLiteral("card-info"), card.device()}).out, info.out);
    // Naming the device with --device makes the drives command list it, and its entry text must
    // appear in the output.
    EXPECT_TRUE(
        runThservice({QStringLiteral("--device"), card.device(), QStringLiteral("drives")}).out.contains(entry->text()));

    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // An empty .THD file named after the second instrument counts as that instrument's record. Its
    // block is therefore marked not written, while the blocks of the first instrument are marked
    // absent from the database.
    QFile registered(data.filePath(CardMapFixture::kSecondInstrument + QStringLiteral(".THD")));
    ASSERT_TRUE(registered.open(QIODevice::WriteOnly));
    registered.close();
    const test::ProgramRun map =
        runThservice({QStringLiteral("map"), mountPoint, QStringLiteral("--data"), data.path()});
    EXPECT_EQ(map.code, 0) << map.err.toStdString();
    // Four lines describe the file, followed by 21 lines for each of the three blocks.
    ASSERT_EQ(map.out.size(), 4 + 3 * 21);
    EXPECT_EQ(map.out.mid(0, 4), QStringList({QStringLiteral("Файл \"") + dataFile + u'"',
                                              QStringLiteral("  Начальный сектор файла - %1").arg(marker.firstSector),
                                              QStringLiteral("  Последний сектор файла - %1").arg(marker.endSector),
                                              QStringLiteral("  Занято секторов - 7")}));
    EXPECT_EQ(map.out.filter(QStringLiteral("Данные с ТГ")),
              QStringList({"1 Данные с ТГ №TH-01_____001234 [нет в базе]",
                           "2 Данные с ТГ №TH-02_____005678 [не записан]",
                           "3 Данные с ТГ №TH-01_____001234 [нет в базе]"}));

    // Sector 32 zeroed: not initialised, though the data file is there.
    ASSERT_TRUE(unMarkSectors(volume));
    // With the marker cleared, both commands exit with code 3 and report the uninitialised card,
    // even though the data file is still there.
    for (const QString &command : {QStringLiteral("card-info"), QStringLiteral("map")}) {
        const test::ProgramRun run = runThservice({command, mountPoint});
        EXPECT_EQ(run.code, 3) << command.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("SD карта не инициализирована"))) << run.err.toStdString();
    }
    EXPECT_EQ(runThservice({QStringLiteral("card-info"), mountPoint}).out.last(),
              QStringLiteral("SD карта не инициализирована"));

    // Marked again, but the file's header text differs.
    ASSERT_TRUE(markSectors(volume));
    // Marking again makes card-info succeed, which shows that the failure below comes from the
    // header change alone.
    EXPECT_EQ(runThservice({QStringLiteral("card-info"), mountPoint}).code, 0);
    {
        // Changed in place, so the file keeps its sectors.
        QFile file(dataFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Byte 10 lies inside the identifying text at the start of the file, so the program's
        // check of that text fails afterwards.
        ASSERT_TRUE(file.seek(10));
        ASSERT_EQ(file.write("X", 1), 1);
        ASSERT_TRUE(file.flush());
        ASSERT_EQ(::fsync(file.handle()), 0);
    }
    const test::ProgramRun differs = runThservice({QStringLiteral("card-info"), mountPoint});
    // A changed header text is reported the same way as a missing marker: exit code 3 and the same
    // last line.
    EXPECT_EQ(differs.code, 3);
    EXPECT_EQ(differs.out.last(), QStringLiteral("SD карта не инициализирована"));
}

TEST(CardMapEndToEnd, TransferThenMapShowsEveryBlockRecorded)
{
    ExfatLoopVolume card;
    if (!card.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << card.skipReason().toStdString();
    const QString mountPoint = QFileInfo(card.mountPoint()).canonicalFilePath();
    const QByteArray bytes = CardMapFixture::threeBlocks().bytes(kPieces * MarkerSector::kSectorsPerPiece * 512);
    writeThroughMount(QDir(mountPoint).filePath(QStringLiteral("TH_Data.bin")), bytes);
    test::ScriptedDialogs dialogs;
    CardVolume volume(dialogs);
    for (const DriveEntry &e : DriveList().entries({card.device()}, {})) {
        if (e.device == card.device())
            volume.setSelectedEntry(e);
    }
    volume.recordedBlocks = kPieces;
    ASSERT_TRUE(markSectors(volume)) << dialogs.texts().join(u'\n').toStdString();

    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // The transfer writes into an empty data directory. The location, company and person options
    // supply the record fields for the instruments.
    const test::ProgramRun transfer =
        runThservice({QStringLiteral("transfer"), mountPoint, QStringLiteral("--all"), QStringLiteral("--data"),
                      data.path(), QStringLiteral("--location"), QStringLiteral("Склад"), QStringLiteral("--company"),
                      QStringLiteral("ООО"), QStringLiteral("--person"), QStringLiteral("Иванов")});
    ASSERT_EQ(transfer.code, 0) << transfer.err.toStdString();

    const test::ProgramRun map =
        runThservice({QStringLiteral("map"), mountPoint, QStringLiteral("--data"), data.path()});
    ASSERT_EQ(map.code, 0) << map.err.toStdString();
    const QStringList blocks = map.out.filter(QStringLiteral("Данные с ТГ"));
    ASSERT_EQ(blocks.size(), 3);
    // After the transfer no block line carries a bracketed status, and the details of all three
    // blocks report that the block was written to disk.
    for (const QString &line : blocks)
        EXPECT_FALSE(line.contains(u'[')) << line.toStdString();
    EXPECT_EQ(map.out.filter(QStringLiteral("Блок данных был записан на диск -      Да")).size(), 3);
}

} // namespace
} // namespace th
