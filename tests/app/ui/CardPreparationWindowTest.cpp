// Card preparation and clearing from the main window's card tab.
#include "MainWindowFixture.h"

#include "card/MarkerSector.h"
#include "card/VolumeImage.h"
#include "platform/DriveList.h"
#include "platform/VolumeFormatter.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace th::test {
namespace {

// The sector where the fake formatter writes the data file's header. The test that completes a
// preparation expects the marker's end sector to be this value plus 2048, which is 2148 in the
// log.
constexpr std::uint32_t kHeaderSector = 100;

// Formats nothing: reports the given code, mounts the card at a test folder
// and puts the data file's header where its file system would place the file.
struct FolderFormatter : VolumeFormatter
{
    // Runs the during hook first, while the program is waiting on the format, so a test can
    // inspect the windows in mid-run. Then it writes the header sector and returns the set exit
    // code, a fixed output whose last line the window shows, and the mount point.
    FormatResult format(const FormatRequest &) override
    {
        if (during)
            during();
        image->writeSector(kHeaderSector, VolumeImage::headerSector(0));
        return {true, {}, exitCode, QByteArray("mkfs\nCreating\nexFAT format complete!\n"), mountPoint};
    }

    // Not owned; it points at the fixture's image, which outlives every click.
    const VolumeImage *image = nullptr;
    QString mountPoint;
    int exitCode = 0;
    std::function<void()> during;
};

struct CardPreparationWindowTest : MainWindowFixture
{
    // The only device is the image, and the formatter is wired before startShown so the windows
    // receive it. The drive list must hold exactly that one entry. seSize is typed to 0 before any
    // test runs, and the messages of startup are cleared so each test sees only its own.
    CardPreparationWindowTest()
    {
        options.devices = {image.imagePath()};
        formatter->image = &image;
        formatter->mountPoint = mounted.path();
        startShown(formatter);
        const QList<DriveEntry> entries = DriveList().entries(options.devices, {});
        EXPECT_EQ(entries.size(), 1);
        select(entries.value(0));
        hands::type(mainControl<QSpinBox>("seSize"), 0);
        dialogs.messages.clear();
    }

    // Selects the entry in the refreshed drive list with a click; the
    // selection's own lines are left out of what the test reads.
    void select(const DriveEntry &entry)
    {
        selectDrive(entry.text());
        // Counted after the selection, so newLogLines() leaves out the lines the selection itself
        // logged.
        m_logLinesBefore = cardLog().size();
    }
    QStringList newLogLines() const { return cardLog().mid(m_logLinesBefore); }
    static QStringList formatLines() { return memoLines("fFormat", "Memo1"); }

    VolumeImage image{kHeaderSector + 8};
    QTemporaryDir mounted;
    // Shared, so the test can still set exitCode and during after the windows have taken their
    // copy of the pointer.
    std::shared_ptr<FolderFormatter> formatter = std::make_shared<FolderFormatter>();

private:
    qsizetype m_logLinesBefore = 0;
};

TEST_F(CardPreparationWindowTest, CompletedPreparationLocksTheTabWhileItRuns)
{
    QList<bool> enabledDuring;
    bool formatWindowShown = false;
    // Records the enabled state of the six card-tab controls, and whether the format window is
    // visible, at the moment the format runs.
    formatter->during = [&] {
        for (const char *name : {"ListBox1", "bRefreshDiskList", "bIniSD", "bClearFile", "BitBtn1", "seSize"})
            enabledDuring << mainControl<QWidget>(name)->isEnabled();
        formatWindowShown = window("fFormat")->isVisible();
    };
    ASSERT_TRUE(button("fMain", "bIniSD")->isEnabled());
    click(button("fMain", "bIniSD"));

    EXPECT_EQ(enabledDuring, QList<bool>(6, false));
    EXPECT_TRUE(formatWindowShown);
    // The completed run leaves a data file of 1 << 20 bytes in the mount folder and a marker whose
    // end sector is 100 + 2048.
    EXPECT_EQ(QFileInfo(mounted.filePath(QStringLiteral("TH_Data.bin"))).size(), 1 << 20);
    EXPECT_EQ(MarkerSector::decode(image.readSector(MarkerSector::kSector)).endSector, kHeaderSector + 2048);
    const QStringList info = newLogLines();
    ASSERT_EQ(info.size(), 2) << info.join(u'|').toStdString();
    EXPECT_TRUE(
        info.at(0).startsWith(QStringLiteral("Файл \"") + mounted.path() + QStringLiteral("/TH_Data.bin\" создан")));
    EXPECT_EQ(info.at(1), QStringLiteral("Первый и последний сектора файла \"Data.bin\" - 100...2148"));
    EXPECT_FALSE(window("fFormat")->isVisible());
    EXPECT_EQ(formatLines().last(), QStringLiteral("Выполнено 100%, Создание файла завершено"));
    // Once the run has finished, these four buttons stay disabled, while the drive list and seSize
    // come back.
    for (const char *name : {"bIniSD", "bAbort", "bBrowse", "bClearFile"})
        EXPECT_FALSE(button("fMain", name)->isEnabled()) << name;
    EXPECT_TRUE(mainControl<QWidget>("ListBox1")->isEnabled());
    EXPECT_TRUE(mainControl<QWidget>("seSize")->isEnabled());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("OK.txt"))));
}

TEST_F(CardPreparationWindowTest, FormatFailureKeepsTheWindowOpenWithTheError)
{
    // A nonzero exit code stands for a failed format: the window stays open with the output's last
    // line, a blank line and the code, no data file is made, and the start button is enabled
    // again.
    formatter->exitCode = 1;
    click(button("fMain", "bIniSD"));

    EXPECT_TRUE(window("fFormat")->isVisible());
    EXPECT_EQ(formatLines(), QStringList({QStringLiteral("exFAT format complete!"), QStringLiteral(" "),
                                          QStringLiteral("Ошибка форматирование, код ошибки - 1")}));
    EXPECT_FALSE(QFile::exists(mounted.filePath(QStringLiteral("TH_Data.bin"))));
    EXPECT_TRUE(button("fMain", "bIniSD")->isEnabled());
    EXPECT_TRUE(mainControl<QWidget>("ListBox1")->isEnabled());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("log.txt"))));
}

TEST_F(CardPreparationWindowTest, ClearingKeepsTheMarkerAndEmptiesTheListing)
{
    image.prepare(40, 40 + 2048, 5);
    QFile file(image.dataFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(1 << 20));
    file.close();
    // A card folder stands for the card: its data file is the image's.
    options.cards = {image.rootPath()};
    // With the card folder added, the list holds two entries, the device and the folder, and the
    // second one is selected.
    const QList<DriveEntry> entries = DriveList().entries(options.devices, options.cards);
    ASSERT_EQ(entries.size(), 2);
    select(entries.last());
    dialogs.messages.clear();
    // Kept from before the clearing to show that the clearing leaves the marker sector untouched.
    const SectorBuffer marker = image.readSector(MarkerSector::kSector);
    ASSERT_TRUE(button("fMain", "bClearFile")->isEnabled());

    click(button("fMain", "bClearFile"));

    EXPECT_EQ(newLogLines().value(0), QStringLiteral("Информация о SD"));
    EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Все данные будут стёрты! Продолжить?"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file's header text stays in place, and the 65536 bytes from offset 496 are all zero
    // after the clearing.
    EXPECT_EQ(bytes.left(44), QByteArray("TH_Data.bin - data file for ThermoHygrometer"));
    EXPECT_EQ(bytes.mid(496, 65536).count('\0'), 65536);
    EXPECT_EQ(image.readSector(MarkerSector::kSector), marker);
    // The card map is built again and shown, with its listing empty.
    EXPECT_TRUE(window("fSDMap")->isVisible());
    EXPECT_TRUE(listingLines().isEmpty());
}

} // namespace
} // namespace th::test
