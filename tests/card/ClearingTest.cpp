/*
 * Tests clearCardData on a prepared card image. It lists the card info, asks for confirmation,
 * then zeroes a fixed byte span of the data file and leaves the marker sector as it was.
 * ClearingFixture fills the file after its header text with a pattern that is never zero, so any
 * zeroed byte stands out, and keeps the original bytes for comparison. Other tests cover a
 * declined question, a file shorter than the span, a missing or foreign file, and no selection.
 */
#include "card/CardClearing.h"

#include "card/CardSelection.h"
#include "card/CardVolume.h"
#include "card/MarkerSector.h"
#include "common/Errors.h"
#include "support/ScriptedDialogs.h"
#include "VolumeImage.h"

#include <QFile>

#include <gtest/gtest.h>

namespace th {
namespace {

using test::ScriptedDialogs;
using test::VolumeImage;

// The marker covers sectors 40 to 2088, so the first data sector reported is 41.
constexpr std::uint32_t kFirst = 40;
constexpr std::uint32_t kEnd = kFirst + 2048;
// The cleared span runs from byte 496 up to 66,032, which is 65,536 bytes; every byte outside it
// must keep its value.
constexpr qint64 kClearedFrom = 496;
constexpr qint64 kClearedTo = 66032;

// A prepared card whose data file holds a non-zero pattern after its header text.
struct ClearingFixture : ::testing::Test
{
    ClearingFixture()
    {
        image.prepare(kFirst, kEnd, 9);
        QFile file(image.dataFilePath());
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Cuts or pads the file to 100,000 bytes, which covers the cleared span and leaves a tail
        // after it.
        bytes.resize(kFileBytes);
        // Starts after the first 44 bytes of header text; 1 + i % 251 runs from 1 to 251, so no
        // pattern byte is zero.
        for (qsizetype i = 44; i < bytes.size(); ++i)
            bytes[i] = char(1 + i % 251);
        file.seek(0);
        file.write(bytes);
        file.close();
        original = bytes;
        volume.setSelectedEntry(image.entry());
    }

    QByteArray fileBytes() const
    {
        QFile file(image.dataFilePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static constexpr qsizetype kFileBytes = 100000;
    // Room for the whole marked run plus eight spare sectors.
    VolumeImage image{kEnd + 8};
    ScriptedDialogs dialogs;
    CardVolume volume{dialogs};
    QByteArray original;
    QStringList info;
    // Gathers the info lines clearCardData emits, so their content and order can be checked.
    std::function<void(const QStringList &)> sink = [this](const QStringList &lines) { info += lines; };
};

TEST_F(ClearingFixture, ZeroesUsedCountAndFirstDataSectorsOnly)
{
    const SectorBuffer markerBefore = image.readSector(MarkerSector::kSector);
    ASSERT_TRUE(clearCardData(volume, sink));

    const QByteArray after = fileBytes();
    ASSERT_EQ(after.size(), original.size());
    EXPECT_EQ(after.left(kClearedFrom), original.left(kClearedFrom));
    EXPECT_EQ(after.mid(kClearedFrom, kClearedTo - kClearedFrom), QByteArray(kClearedTo - kClearedFrom, '\0'));
    EXPECT_EQ(after.mid(kClearedTo), original.mid(kClearedTo));
    EXPECT_EQ(image.readSector(MarkerSector::kSector), markerBefore);

    EXPECT_EQ(info.first(), QStringLiteral("Информация о SD"));
    EXPECT_EQ(info.at(1), QStringLiteral("Первый сектор данных    - 41"));
    EXPECT_EQ(dialogs.messages.last().text, QStringLiteral("Все данные будут стёрты! Продолжить?"));
    EXPECT_EQ(dialogs.messages.last().icon, MessageIcon::Question);
}

TEST_F(ClearingFixture, ClearedCardStaysInitialised)
{
    ASSERT_TRUE(clearCardData(volume, sink));
    // The marker sector is left as it was, so selecting again still finds the file at 40 and keeps
    // clearing enabled.
    const CardSelection selection = selectCard(volume);
    EXPECT_TRUE(selection.buttons.clearFile);
    EXPECT_TRUE(selection.memoLines.contains(QStringLiteral("Начальный сектор файла - 40")))
        << selection.memoLines.join(u'|').toStdString();
}

TEST_F(ClearingFixture, CancelLeavesTheFile)
{
    // The scripted answer declines the question, yet the info lines were already emitted before it
    // was asked.
    dialogs.answers = {false};
    EXPECT_FALSE(clearCardData(volume, sink));
    EXPECT_EQ(fileBytes(), original);
    EXPECT_FALSE(info.isEmpty());
}

TEST_F(ClearingFixture, ShortCopyIsNotLengthened)
{
    QFile file(image.dataFilePath());
    // 1000 bytes ends inside the span, so clearing zeroes bytes 496 to 999 and the file must not
    // grow to 66,032.
    ASSERT_TRUE(file.resize(1000));
    ASSERT_TRUE(clearCardData(volume, sink));
    const QByteArray after = fileBytes();
    EXPECT_EQ(after.size(), 1000);
    EXPECT_EQ(after.mid(kClearedFrom), QByteArray(1000 - kClearedFrom, '\0'));
}

TEST_F(ClearingFixture, MissingFileIsAFileError)
{
    ASSERT_TRUE(QFile::remove(image.dataFilePath()));
    // A missing file surfaces as a FileError, not as a false return.
    EXPECT_THROW(clearCardData(volume, sink), FileError);
}

// The file was replaced after the card was selected: what is there now is not
// a card data file, and clearing it would destroy someone else's bytes.
TEST_F(ClearingFixture, AFileWithoutTheHeaderTextIsRefusedAndKept)
{
    QByteArray other = original;
    // Overwriting the first 11 bytes breaks the header text, and the file must stay exactly as
    // written.
    other.replace(0, 11, "not a card!");
    QFile file(image.dataFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(other), other.size());
    file.close();
    try {
        clearCardData(volume, sink);
        ADD_FAILURE() << "the file was cleared";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("Файл \"%1\" не является файлом данных карты").arg(image.dataFilePath())))
            << e.message().toStdString();
    }
    EXPECT_TRUE(fileBytes() == other);
}

TEST(Clearing, NoCardSelected)
{
    ScriptedDialogs dialogs;
    CardVolume volume(dialogs);
    // With no entry selected the only message is the no-card text.
    EXPECT_FALSE(clearCardData(volume, [](const QStringList &) {}));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Не выбран SD")});
}

} // namespace
} // namespace th
