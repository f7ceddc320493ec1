/*
 * Tests readFileParams and displayParams. readFileParams finds the data file and scans its sectors
 * for the last recorded one, and displayParams lists the result. RecordedCard prepares an image
 * with a marker for sectors 40 to 140 and writes the given times into the data sectors after the
 * header, and a table of cases then checks where the scan stops. Further tests cover a file past 4
 * GiB, the empty and displayed cases, no selection or device, and a card folder whose data file is
 * searched directly.
 */
#include "card/FileParams.h"

#include "card/CardVolume.h"
#include "card/MarkerSector.h"
#include "support/ScriptedDialogs.h"
#include "VolumeImage.h"

#include <gtest/gtest.h>

namespace th {
namespace {

using test::ScriptedDialogs;
using test::VolumeImage;

constexpr std::uint32_t kFirst = 40; // header sector of the data file
constexpr std::uint32_t kEnd = 140;  // sector just past it

// A card whose data sectors after the header carry the given times.
struct RecordedCard
{
    explicit RecordedCard(const std::vector<std::uint32_t> &times)
    {
        // Times go into data sectors from 41 onward, up to 139, 99 sectors in all.
        image.prepare(kFirst, kEnd, 0);
        for (std::size_t i = 0; i < times.size(); ++i)
            image.writeSector(kFirst + 1 + std::uint32_t(i), VolumeImage::timeSector(times[i]));
        volume.setSelectedEntry(image.entry());
    }

    // 160 sectors leaves room past kEnd for the whole marked run.
    VolumeImage image{160};
    ScriptedDialogs dialogs;
    CardVolume volume{dialogs};
};

// Consecutive times from start, for example rising(3) gives 1000, 1001, 1002.
std::vector<std::uint32_t> rising(std::size_t count, std::uint32_t start = 1000)
{
    std::vector<std::uint32_t> times;
    for (std::size_t i = 0; i < count; ++i)
        times.push_back(start + std::uint32_t(i));
    return times;
}

TEST(ReadFileParams, FindsTheLastRecordedSector)
{
    struct Case
    {
        const char *name;
        std::vector<std::uint32_t> times;
        std::uint32_t expected;
    };
    // Sectors 41 to 139 hold data, so a fully recorded file ends at 139.
    const std::uint32_t lastData = kEnd - 1;
    // Nothing recorded and one sector both give 41, so the result alone cannot tell them apart.
    // Equal times still count as recorded, and a drop in time ends the run.
    const Case cases[] = {
        {"nothing recorded", {}, kFirst + 1},
        {"one sector", {500}, kFirst + 1},
        {"two sectors", rising(2), kFirst + 2},
        {"half the file", rising(50), kFirst + 50},
        {"all but the last sector", rising(98), kFirst + 98},
        {"every data sector", rising(99), lastData},
        {"equal times count as recorded", std::vector<std::uint32_t>(30, 777), kFirst + 30},
        {"times near the top of the range", rising(61, 0xFFFFFF00u), kFirst + 61},
        {"older sectors after the recorded run",
         [] {
             auto t = rising(20, 5000);
             // Lower times after the 20-sector run; the scan must stop at the last sector before
             // the drop, sector 60.
             auto old = rising(79, 10);
             t.insert(t.end(), old.begin(), old.end());
             return t;
         }(),
         kFirst + 20},
    };
    for (const Case &c : cases) {
        // Every case runs in one loop, so the trace labels each failure with its case name.
        SCOPED_TRACE(c.name);
        RecordedCard card(c.times);

        readFileParams(card.volume);

        EXPECT_EQ(card.volume.firstFileSector, kFirst + 1);
        EXPECT_EQ(card.volume.lastFileSector, kEnd);
        EXPECT_EQ(card.volume.lastRecordedSector, c.expected);
        EXPECT_TRUE(card.dialogs.messages.isEmpty());
        // The volume is closed again after each call.
        EXPECT_FALSE(card.volume.isOpen());
    }
}

TEST(ReadFileParams, DataFilePastFourGibIsSearchedAtItsTrueOffset)
{
    // At 512 bytes per sector this offset is past 2^32 bytes (4,294,967,296), so it needs 64-bit
    // arithmetic.
    constexpr std::uint32_t first = 9'000'000; // byte offset 4,608,000,000
    constexpr std::uint32_t end = first + 2 * MarkerSector::kSectorsPerPiece;
    VolumeImage image(end + 8); // sparse
    // Only the marker and 300 times are written, so the scan must end at sector first + 300.
    image.writeSector(MarkerSector::kSector, MarkerSector{first, end}.encode());
    for (std::uint32_t s = 1; s <= 300; ++s)
        image.writeSector(first + s, VolumeImage::timeSector(70'000 + s));
    ScriptedDialogs dialogs;
    CardVolume volume(dialogs);
    volume.setSelectedEntry(image.entry());

    readFileParams(volume);

    EXPECT_EQ(volume.firstFileSector, first + 1);
    EXPECT_EQ(volume.lastFileSector, end);
    EXPECT_EQ(volume.lastRecordedSector, first + 300);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST(ReadFileParams, EmptyDataFileShowsAnEmptyBlock)
{
    RecordedCard card({});
    readFileParams(card.volume);
    // With nothing recorded, the last line says the data block is empty instead of naming sector
    // 41.
    EXPECT_EQ(displayParams(card.volume), QStringList({"Информация о SD", "Первый сектор данных    - 41",
                                                       "Последний сектор данных     - 140", "Блок данных пуст", " "}));
}

TEST(ReadFileParams, DisplaysTheLastRecordedSector)
{
    RecordedCard card(rising(7));
    readFileParams(card.volume);
    EXPECT_EQ(displayParams(card.volume),
              QStringList({"Информация о SD", "Первый сектор данных    - 41", "Последний сектор данных     - 140",
                           "Последний записанный сектор - 47", " "}));
}

TEST(ReadFileParams, WithoutASelectionOrAVolumeNothingChanges)
{
    ScriptedDialogs dialogs;
    CardVolume volume(dialogs);
    // A preset value shows that readFileParams leaves the fields alone when it cannot run.
    volume.lastRecordedSector = 99;
    readFileParams(volume);
    EXPECT_EQ(volume.lastRecordedSector, 99u);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    VolumeImage image;
    DriveEntry entry = image.entry();
    // A device path that cannot be opened gives one access-error message and still changes
    // nothing.
    entry.device += QStringLiteral(".missing");
    volume.setSelectedEntry(entry);
    readFileParams(volume);
    EXPECT_EQ(volume.lastRecordedSector, 99u);
    EXPECT_EQ(dialogs.texts(), QStringList("Ошибка доступа к устройству"));
}

TEST(ReadFileParams, CardFolderIsSearchedInItsDataFile)
{
    VolumeImage image;
    QFile file(image.dataFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The data file is 64 sectors: a header sector with used count 0, then times in sectors 1 to
    // 12.
    QByteArray bytes(qsizetype(sectorOffset(64)), '\0');
    const SectorBuffer header = VolumeImage::headerSector(0);
    std::copy(header.begin(), header.end(), bytes.begin());
    for (std::uint32_t s = 1; s <= 12; ++s) {
        const SectorBuffer data = VolumeImage::timeSector(100 + s);
        std::copy(data.begin(), data.end(), bytes.begin() + qsizetype(sectorOffset(s)));
    }
    file.write(bytes);
    file.close();
    ScriptedDialogs dialogs;
    CardVolume volume(dialogs);
    volume.setSelectedEntry(image.folderEntry());

    readFileParams(volume);

    // Sectors count from the start of the file here, so data begins at 1 and the file size gives
    // 64.
    EXPECT_EQ(volume.firstFileSector, 1u);
    EXPECT_EQ(volume.lastFileSector, 64u);
    EXPECT_EQ(volume.lastRecordedSector, 12u);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

} // namespace
} // namespace th
