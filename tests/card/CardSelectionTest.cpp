/*
 * Tests selectCard, which reads the DriveEntry selected in a CardVolume and returns a
 * CardSelection: whether to clear the memo, the lines to add to it, and four button states.
 * VolumeImage supplies a disk image or a folder holding a data file, and ScriptedDialogs records
 * every message the volume shows. An initialised card gives its sector lines. A damaged marker, a
 * damaged header or a missing data file gives "not initialised". No entry, a device that cannot be
 * opened and a device with no geometry turn all buttons off. The volume keeps its sector fields
 * between selections and must be closed after each one.
 */
#include "card/CardSelection.h"

#include "card/CardVolume.h"
#include "card/MarkerSector.h"
#include "support/ScriptedDialogs.h"
#include "VolumeImage.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace th {
namespace {

using test::ScriptedDialogs;
using test::VolumeImage;

// The four flags are in CardButtons field order, and kPrepareOnly turns on only the first.
constexpr CardButtons kAllOff{false, false, false, false};
constexpr CardButtons kPrepareOnly{true, false, false, false};
constexpr CardButtons kAllOn{true, true, true, true};

struct SelectionFixture : ::testing::Test
{
    VolumeImage image;
    ScriptedDialogs dialogs;
    // Built on dialogs, so every message the volume shows lands in dialogs.messages.
    CardVolume volume{dialogs};

    // The same volume is reused, so sector fields left by one selection are still present for the
    // next.
    CardSelection select(const DriveEntry &entry)
    {
        volume.setSelectedEntry(entry);
        return selectCard(volume);
    }
    QString selected() const { return QStringLiteral("Выбрано <") + image.entry().text() + u'>'; }
};

TEST_F(SelectionFixture, InitialisedCardShowsItsSectorsAndEnablesEverything)
{
    // The three arguments come back as the start, last and used sector lines: 40, 2088 and 17.
    image.prepare(40, 40 + 2048, 17);

    const CardSelection result = select(image.entry());

    EXPECT_TRUE(result.clearMemo);
    EXPECT_EQ(result.memoLines, QStringList({selected(), "Начальный сектор файла - 40", "Последний сектор файла - 2088",
                                             "Занято секторов - 17"}));
    EXPECT_EQ(result.buttons, kAllOn);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(volume.fileFirstSector, 40u);
    EXPECT_EQ(volume.fileLastSector, 2088u);
    EXPECT_EQ(volume.usedSectors, 17u);
    // The volume is opened during the selection and must be closed again before selectCard
    // returns.
    EXPECT_FALSE(volume.isOpen()) << "the volume is closed after the selection";
    ASSERT_TRUE(volume.DiskGeometry);
    // The geometry covers the whole default image, which ends at the offset of sector 256.
    EXPECT_EQ(volume.DiskGeometry->totalBytes, sectorOffset(256));
    EXPECT_EQ(volume.driveEntry()->root, image.rootPath());
}

TEST_F(SelectionFixture, CardsThatAreNotInitialisedOnlyOfferPreparation)
{
    struct Case
    {
        const char *name;
        std::function<void(const VolumeImage &)> damage;
    };
    // Each case breaks one thing on an otherwise prepared card: it zeroes the marker sector,
    // clears the marker's tail byte, removes the data file, changes one byte of the header text at
    // sector 40, or points the marker at sectors 5000 to 7048, beyond the image.
    const Case cases[] = {
        {"sector 32 all zeros, file present",
         [](const VolumeImage &i) { i.writeSector(MarkerSector::kSector, SectorBuffer{}); }},
        {"marker tail wrong",
         [](const VolumeImage &i) {
             SectorBuffer marker = i.readSector(MarkerSector::kSector);
             marker[MarkerSector::kTailOffset] = 0;
             i.writeSector(MarkerSector::kSector, marker);
         }},
        {"data file missing", [](const VolumeImage &i) { QFile::remove(i.dataFilePath()); }},
        {"header text differs at the marked sector",
         [](const VolumeImage &i) {
             SectorBuffer header = VolumeImage::headerSector(3);
             header[43] = 'R';
             i.writeSector(40, header);
         }},
        {"marker names a sector past the volume's end",
         [](const VolumeImage &i) {
             i.writeSector(MarkerSector::kSector, MarkerSector{5000, 7048}.encode());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh image, volume and dialog recorder for each case, so messages and sector fields
        // cannot carry over.
        VolumeImage card;
        card.prepare(40, 2088, 3);
        c.damage(card);
        ScriptedDialogs messages;
        CardVolume cardVolume(messages);
        cardVolume.setSelectedEntry(card.entry());

        const CardSelection result = selectCard(cardVolume);

        EXPECT_EQ(result.memoLines, QStringList({QStringLiteral("Выбрано <") + card.entry().text() + u'>',
                                                 "SD карта не инициализирована"}));
        EXPECT_EQ(result.buttons, kPrepareOnly);
        // The error dialog is checked as the last message, since earlier ones may come first.
        ASSERT_FALSE(messages.messages.isEmpty());
        EXPECT_EQ(messages.messages.last().icon, MessageIcon::Error);
        EXPECT_EQ(messages.messages.last().text, "SD карта не инициализирована");
        EXPECT_FALSE(cardVolume.isOpen());
    }
}

TEST_F(SelectionFixture, NotInitialisedCardKeepsTheSectorsOfTheLastInitialisedOne)
{
    image.prepare(40, 2088, 9);
    select(image.entry());
    VolumeImage blank;

    // Selecting a blank image after a good one must leave the earlier 40, 2088 and 9 in the
    // volume.
    const CardSelection result = select(blank.entry());

    EXPECT_EQ(result.buttons, kPrepareOnly);
    EXPECT_EQ(volume.fileFirstSector, 40u);
    EXPECT_EQ(volume.fileLastSector, 2088u);
    EXPECT_EQ(volume.usedSectors, 9u);
}

TEST_F(SelectionFixture, UnreadableMarkerIsNotTakenFromTheBufferOfAnEarlierRead)
{
    // Marker sector 32 lies past the end of a 20-sector image, so reading it fails.
    VolumeImage tiny(20); // sector 32 lies past its end
    tiny.writeSector(0, VolumeImage::headerSector(0));
    tiny.writeDataFile(VolumeImage::headerSector(0));
    // The buffer is preloaded with a valid marker. A failed read must not fall back on it, so the
    // result is "Ошибка чтения" followed by "not initialised".
    volume.buffer = MarkerSector{0, 2048}.encode(); // what an earlier read left behind

    const CardSelection result = select(tiny.entry());

    EXPECT_EQ(result.buttons, kPrepareOnly);
    EXPECT_EQ(dialogs.texts(), QStringList({"Ошибка чтения", "SD карта не инициализирована"}));
}

TEST_F(SelectionFixture, NoEntrySelectedTurnsEverythingOffAndKeepsTheMemo)
{
    volume.setSelectedEntry(std::nullopt);
    const CardSelection result = selectCard(volume);
    // With no entry the memo is left alone and no line is added.
    EXPECT_FALSE(result.clearMemo);
    EXPECT_TRUE(result.memoLines.isEmpty());
    EXPECT_EQ(result.buttons, kAllOff);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SelectionFixture, VolumeThatCannotBeOpenedIsNotedInTheMemoOnly)
{
    DriveEntry entry = image.entry();
    // A device path that does not exist gives a single memo line and no dialog.
    entry.device = image.imagePath() + QStringLiteral(".missing");

    const CardSelection result = select(entry);

    EXPECT_TRUE(result.clearMemo);
    EXPECT_EQ(result.memoLines, QStringList(u'<' + entry.text() + QStringLiteral("> ошибка доступа")));
    EXPECT_EQ(result.buttons, kAllOff);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SelectionFixture, DeviceWithoutGeometryIsAnAccessError)
{
    DriveEntry entry = image.entry();
    // /dev/null can be opened but reports no disk geometry, so an error dialog is shown and the
    // volume is closed again.
    entry.device = QStringLiteral("/dev/null"); // opens, but is no disk

    const CardSelection result = select(entry);

    EXPECT_EQ(result.memoLines, QStringList(QStringLiteral("Выбрано <") + entry.text() + u'>'));
    EXPECT_EQ(result.buttons, kAllOff);
    EXPECT_EQ(dialogs.texts(), QStringList("Ошибка доступа к устройству"));
    EXPECT_FALSE(volume.isOpen());
}

TEST_F(SelectionFixture, CardFolderIsReadThroughItsDataFile)
{
    // A folder data file written with header sector 25 and size 4096 gives start 0, last 4096 and
    // 25 used sectors, and only the last two buttons are enabled.
    image.writeDataFile(VolumeImage::headerSector(25), 4096);

    const CardSelection result = select(image.folderEntry());

    EXPECT_EQ(result.memoLines,
              QStringList({QStringLiteral("Выбрано <") + image.folderEntry().text() + u'>',
                           "Начальный сектор файла - 0", "Последний сектор файла - 4096", "Занято секторов - 25"}));
    EXPECT_EQ(result.buttons, (CardButtons{false, false, true, true}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SelectionFixture, CardFolderWithoutAValidDataFileIsNotInitialised)
{
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "header text differs" : "no data file");
        VolumeImage folder;
        if (withFile)
            folder.writeDataFile(SectorBuffer{});
        ScriptedDialogs messages;
        CardVolume cardVolume(messages);
        cardVolume.setSelectedEntry(folder.folderEntry());

        const CardSelection result = selectCard(cardVolume);

        EXPECT_EQ(result.memoLines.last(), "SD карта не инициализирована");
        // Unlike the disk image cases, a folder that is not initialised turns off every button.
        EXPECT_EQ(result.buttons, kAllOff);
        EXPECT_EQ(messages.texts(), QStringList("SD карта не инициализирована"));
    }
}

TEST(CardVolumeOpenFailure, PermissionProblemsNameTheDevice)
{
    // For EACCES the text starts with the generic line and a newline, then names the device. EROFS
    // mentions write protection, and ENOENT gives the generic line alone.
    const QString denied = CardVolume::openFailureText(QStringLiteral("/dev/sdb1"), EACCES);
    EXPECT_TRUE(denied.startsWith(QStringLiteral("Ошибка доступа к устройству\n")));
    EXPECT_TRUE(denied.contains(QStringLiteral("/dev/sdb1")));
    // Without UDisks2 only root reaches a card directly; no group is advised.
    EXPECT_TRUE(denied.contains(QStringLiteral("UDisks2")));
    EXPECT_FALSE(denied.contains(QStringLiteral("disk\"")));
    EXPECT_TRUE(
        CardVolume::openFailureText(QStringLiteral("/dev/sdb1"), EROFS).contains(QStringLiteral("защищено от записи")));
    EXPECT_EQ(CardVolume::openFailureText(QStringLiteral("/dev/sdb1"), ENOENT),
              QStringLiteral("Ошибка доступа к устройству"));
}

} // namespace
} // namespace th
