// Card preparation and clearing from the main window's card tab.
#include "MainWindowFixture.h"

#include "card/MarkerSector.h"
#include "card/VolumeImage.h"
#include "card/ui/TfFormat.h"
#include "platform/DriveList.h"
#include "platform/VolumeFormatter.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace th::test {
namespace {

constexpr std::uint32_t kHeaderSector = 100;

// Formats nothing: reports the given code, mounts the card at a test folder
// and puts the data file's header where its file system would place the file.
struct FolderFormatter : VolumeFormatter
{
    FormatResult format(const FormatRequest &) override
    {
        if (during)
            during();
        image->writeSector(kHeaderSector, VolumeImage::headerSector(0));
        return {true, {}, exitCode, QByteArray("mkfs\nCreating\nexFAT format complete!\n"), mountPoint};
    }

    const VolumeImage *image = nullptr;
    QString mountPoint;
    int exitCode = 0;
    std::function<void()> during;
};

struct CardPreparationWindowTest : MainWindowFixture
{
    CardPreparationWindowTest()
    {
        main = &startRun();
        context->options.devices = {image.imagePath()};
        const QList<DriveEntry> entries = DriveList().entries(context->options.devices, {});
        EXPECT_EQ(entries.size(), 1);
        select(entries.value(0));
        formatter->image = &image;
        formatter->mountPoint = mounted.path();
        main->cardFormatter = formatter;
        main->seSize->setValue(0);
        main->bIniSD->setEnabled(true);
        dialogs.messages.clear();
    }

    // Selects the entry in the refreshed drive list as a click does; the
    // selection's own lines are left out of the memo.
    void select(const DriveEntry &entry)
    {
        main->bRefreshDiskListClick();
        const auto found = main->ListBox1->findItems(entry.text(), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.text().toStdString();
        main->ListBox1->setCurrentItem(found.first());
        main->ListBox1Click();
        main->Memo2->clear();
    }

    QStringList lines(const QPlainTextEdit *memo) const { return memo->toPlainText().split(u'\n'); }

    VolumeImage image{kHeaderSector + 8};
    QTemporaryDir mounted;
    std::shared_ptr<FolderFormatter> formatter = std::make_shared<FolderFormatter>();
    TfMain *main = nullptr;
};

TEST_F(CardPreparationWindowTest, CompletedPreparationLocksTheTabWhileItRuns)
{
    QList<bool> enabledDuring;
    formatter->during = [this, &enabledDuring] {
        for (QWidget *w : std::initializer_list<QWidget *>{main->ListBox1, main->bRefreshDiskList, main->bIniSD,
                                                           main->bClearFile, main->BitBtn1, main->seSize})
            enabledDuring << w->isEnabled();
        EXPECT_TRUE(context->fFormat->isVisible());
    };
    main->bIniSD->click();

    EXPECT_EQ(enabledDuring, QList<bool>(6, false));
    EXPECT_EQ(QFileInfo(mounted.filePath(QStringLiteral("TH_Data.bin"))).size(), 1 << 20);
    EXPECT_EQ(MarkerSector::decode(image.readSector(MarkerSector::kSector)).endSector, kHeaderSector + 2048);
    const QStringList info = lines(main->Memo2);
    ASSERT_EQ(info.size(), 2) << info.join(u'|').toStdString();
    EXPECT_TRUE(info.at(0).startsWith(QStringLiteral("Файл \"") + mounted.path() + QStringLiteral("/TH_Data.bin\" создан")));
    EXPECT_EQ(info.at(1), QStringLiteral("Первый и последний сектора файла \"Data.bin\" - 100...2148"));
    EXPECT_FALSE(context->fFormat->isVisible());
    EXPECT_EQ(lines(context->fFormat->Memo1).last(), QStringLiteral("Выполнено 100%, Создание файла завершено"));
    for (QPushButton *b : {main->bIniSD, main->bAbort, main->bBrowse, main->bClearFile})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(main->ListBox1->isEnabled());
    EXPECT_TRUE(main->seSize->isEnabled());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("OK.txt"))));
    EXPECT_EQ(main->runningPreparation, nullptr);
}

TEST_F(CardPreparationWindowTest, FormatFailureKeepsTheWindowOpenWithTheError)
{
    formatter->exitCode = 1;
    main->bIniSD->click();

    EXPECT_TRUE(context->fFormat->isVisible());
    EXPECT_EQ(lines(context->fFormat->Memo1),
              QStringList({QStringLiteral("exFAT format complete!"), QStringLiteral(" "),
                           QStringLiteral("Ошибка форматирование, код ошибки - 1")}));
    EXPECT_FALSE(QFile::exists(mounted.filePath(QStringLiteral("TH_Data.bin"))));
    EXPECT_TRUE(main->bIniSD->isEnabled());
    EXPECT_TRUE(main->ListBox1->isEnabled());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("log.txt"))));
}

TEST_F(CardPreparationWindowTest, NoDriveSelected)
{
    main->ListBox1->clearSelection();
    main->ListBox1->setCurrentRow(-1);
    main->ListBox1Click();
    main->bIniSD->setEnabled(true);
    main->bIniSD->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Не выбран SD")});
    EXPECT_FALSE(context->fFormat->isVisible());
}

TEST_F(CardPreparationWindowTest, ClearingKeepsTheMarkerAndEmptiesTheListing)
{
    image.prepare(40, 40 + 2048, 5);
    QFile file(image.dataFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(1 << 20));
    file.close();
    // A card folder stands for the card: its data file is the image's.
    context->options.cards = {image.rootPath()};
    const QList<DriveEntry> entries = DriveList().entries(context->options.devices, context->options.cards);
    ASSERT_EQ(entries.size(), 2);
    select(entries.last());
    dialogs.messages.clear();
    main->bClearFile->setEnabled(true);
    const SectorBuffer marker = image.readSector(MarkerSector::kSector);

    main->bClearFile->click();

    EXPECT_EQ(lines(main->Memo2).first(), QStringLiteral("Информация о SD"));
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Все данные будут стёрты! Продолжить?"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.left(44), QByteArray("TH_Data.bin - data file for ThermoHygrometer"));
    EXPECT_EQ(bytes.mid(496, 65536).count('\0'), 65536);
    EXPECT_EQ(image.readSector(MarkerSector::kSector), marker);
}

} // namespace
} // namespace th::test
