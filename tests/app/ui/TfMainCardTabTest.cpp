// The card tab and the card map window together: a card folder listed,
// selected, mapped, clicked and its recorded flag cleared.
#include "MainWindowFixture.h"

#include "card/CardMapFixture.h"
#include "card/CardMapNode.h"
#include "card/BlockRecordedFlag.h"
#include "card/ui/CardMapTree.h"
#include "card/ui/TfSDMap.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace th::test {
namespace {

struct TfMainCardTabTest : MainWindowFixture, CardMapFixture
{
    TfMain *main = nullptr;
    TfSDMap *map = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        write(threeBlocks().bytes());
        main = &startRun();
        map = context->fSDMap;
        QFile registered(QDir(main->eDataDir->text()).filePath(kFirstInstrument + QStringLiteral(".THD")));
        ASSERT_TRUE(registered.open(QIODevice::WriteOnly));
        context->options.cards = {cardFolder()};
        dialogs.messages.clear();
    }

    QString cardFolder() const { return QFileInfo(dir.path()).canonicalFilePath(); }

    void selectCardFolder()
    {
        main->bRefreshDiskListClick();
        const auto found = main->ListBox1->findItems(cardFolder() + u' ', Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1);
        main->ListBox1->setCurrentItem(found.first());
        main->ListBox1Click();
    }

    QStringList memoLines() const { return main->Memo2->toPlainText().split(u'\n'); }

    QList<bool> blockButtons() const
    {
        return {map->bShowData->isEnabled(), map->bSaveDataToHD->isEnabled(), map->bUnMarkRecorded->isEnabled(),
                // The service panel itself stays disabled: its button's own state counts.
                main->bUnrecorded->isEnabledTo(main->servicePanel)};
    }

    QList<int> stateImages() const
    {
        QList<int> states;
        for (int i = 1; i < map->TreeView1->topLevelItemCount(); ++i)
            states << map->TreeView1->topLevelItem(i)->data(0, kStateImageRole).toInt();
        return states;
    }

    void click(QTreeWidgetItem *item)
    {
        map->TreeView1->setCurrentItem(item);
        emit map->TreeView1->itemClicked(item, 0);
    }
};

const QList<bool> kBlockButtonsOn{true, true, true, true};
const QList<bool> kBlockButtonsOff{false, false, false, false};

TEST_F(TfMainCardTabTest, CardFolderIsListedSelectedAndMapped)
{
    selectCardFolder();
    const QString entry = main->ListBox1->currentItem()->text();
    EXPECT_EQ(memoLines(), QStringList({QStringLiteral("Выбрано <") + entry + u'>', "Начальный сектор файла - 0",
                                        "Последний сектор файла - 8", "Занято секторов - 7"}));
    // A card folder has no raw volume: only what works on its file is enabled.
    EXPECT_FALSE(main->bIniSD->isEnabled());
    EXPECT_FALSE(main->bAbort->isEnabled());
    EXPECT_TRUE(main->bClearFile->isEnabled());
    EXPECT_TRUE(main->bBrowse->isEnabled());
    EXPECT_EQ(main->SDFileName(), cardPath());

    ASSERT_FALSE(map->isVisible());
    main->bBrowse->click();
    EXPECT_TRUE(map->isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    QTreeWidget &tree = *map->TreeView1;
    ASSERT_EQ(tree.topLevelItemCount(), 4);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("Файл \"") + cardPath() + u'"');
    EXPECT_EQ(tree.topLevelItem(0)->child(2)->text(0), QStringLiteral("Занято секторов - 7"));
    EXPECT_EQ(tree.topLevelItem(2)->text(0), QStringLiteral("2 Данные с ТГ №TH-02_____005678"));
    EXPECT_EQ(tree.topLevelItem(2)->childCount(), 7);
    EXPECT_EQ(tree.topLevelItem(3)->child(5)->child(3)->text(0), QStringLiteral("Начальный сектор блока - 5"));
    EXPECT_EQ(stateImages(), QList<int>({CardMapNode::kNoStateImage, CardMapNode::kUnregisteredImage,
                                         CardMapNode::kNewBlockImage}));
    EXPECT_TRUE(tree.topLevelItem(1)->icon(0).isNull());
    EXPECT_FALSE(tree.topLevelItem(2)->icon(0).isNull());
    EXPECT_FALSE(tree.topLevelItem(3)->icon(0).isNull());
    EXPECT_TRUE(tree.topLevelItem(2)->icon(0).pixmap(16).toImage() != tree.topLevelItem(3)->icon(0).pixmap(16).toImage());
    EXPECT_EQ(itemHeaderSector(*tree.topLevelItem(3)), 5);
    EXPECT_TRUE(map->bSaveAllNewDataToHD->isEnabled());
    EXPECT_EQ(blockButtons().mid(0, 3), kBlockButtonsOff.mid(0, 3));
    EXPECT_EQ(map->thNumberString, kFirstInstrument);
    EXPECT_EQ(map->lastUsedSector, 7);
    EXPECT_EQ(map->blockHeaderBuffer, threeBlocks().bytes().mid(5 * 512, 512));
}

TEST_F(TfMainCardTabTest, ClickInsideABlockSelectsItAndTheFileNodeDoesNot)
{
    selectCardFolder();
    main->bBrowseClick();
    QTreeWidget &tree = *map->TreeView1;

    click(tree.topLevelItem(2)->child(3)->child(1));
    EXPECT_EQ(map->getDataBlockRootNode(), tree.topLevelItem(2));
    EXPECT_EQ(blockButtons(), kBlockButtonsOn);
    EXPECT_EQ(main->lDataBlock->text(), QStringLiteral("2 Данные с ТГ №TH-02_____005678"));
    EXPECT_EQ(main->lDataBlockBeg->text(), QStringLiteral("Время начала блока - 10.02.2019 10:05:00"));
    EXPECT_EQ(main->lDataBlockEnd->text(), QStringLiteral("Время конца блока - 10.02.2019 10:05:00"));

    for (QTreeWidgetItem *fileItem : {tree.topLevelItem(0), tree.topLevelItem(0)->child(1)}) {
        click(fileItem);
        EXPECT_EQ(map->getDataBlockRootNode(), nullptr);
        EXPECT_EQ(blockButtons(), kBlockButtonsOff);
        // The labels keep the block last clicked.
        EXPECT_EQ(main->lDataBlock->text(), QStringLiteral("2 Данные с ТГ №TH-02_____005678"));
    }

    click(tree.topLevelItem(1));
    EXPECT_EQ(map->getDataBlockRootNode(), tree.topLevelItem(1));
    EXPECT_EQ(main->lDataBlockEnd->text(), QStringLiteral("Время конца блока - 10.02.2019"));
}

TEST_F(TfMainCardTabTest, ClearingTheFlagOfTheSelectedBlockRebuildsTheMap)
{
    selectCardFolder();
    main->bBrowseClick();
    const QByteArray before = read();

    // The service button does nothing until a block is clicked.
    main->bUnrecordedClick();
    EXPECT_TRUE(read() == before);

    click(map->TreeView1->topLevelItem(1)->child(0));
    main->bUnrecordedClick();
    QByteArray expected = before;
    expected[512 + 12] = 0;
    EXPECT_TRUE(read() == expected);
    EXPECT_EQ(stateImages(), QList<int>({CardMapNode::kNewBlockImage, CardMapNode::kUnregisteredImage,
                                         CardMapNode::kNewBlockImage}));
    EXPECT_EQ(map->headerSector, 512);
    // Rebuilt: nothing is selected, the block buttons are off again.
    EXPECT_EQ(map->getDataBlockRootNode(), nullptr);
    EXPECT_EQ(blockButtons().mid(0, 3), kBlockButtonsOff.mid(0, 3));

    map->bUnMarkRecordedClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Не выбран блок данных"});
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Error);
}

TEST_F(TfMainCardTabTest, UnreadableFileKeepsThePreviousTree)
{
    selectCardFolder();
    main->bBrowseClick();
    click(map->TreeView1->topLevelItem(3));
    ASSERT_TRUE(QFile::remove(cardPath()));

    map->bRefreshMap->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.texts().first().contains(cardPath())) << dialogs.texts().first().toStdString();
    EXPECT_EQ(map->TreeView1->topLevelItemCount(), 4);
    EXPECT_EQ(blockButtons().mid(0, 3), kBlockButtonsOff.mid(0, 3));
}

TEST_F(TfMainCardTabTest, EmptyCardShowsTheWindowEvenWhenNotAsked)
{
    selectCardFolder();
    main->bBrowseClick();
    map->hide();
    CardFileBuilder empty;
    empty.setLastUsedSector(0);
    write(empty.bytes(8 * 512));

    map->showMap(false);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(map->TreeView1->topLevelItemCount(), 1);
    EXPECT_FALSE(map->bSaveAllNewDataToHD->isEnabled());
    // Nothing was read past the file header: the last block's number stays.
    EXPECT_EQ(map->thNumberString, kFirstInstrument);
}

TEST_F(TfMainCardTabTest, AllRecordedAndRegisteredLeavesNoNewBlocks)
{
    selectCardFolder();
    for (const qint64 sector : {4, 5})
        setDataBlockRecorded(cardPath(), sector, true);
    QFile second(QDir(main->eDataDir->text()).filePath(kSecondInstrument + QStringLiteral(".THD")));
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.close();

    map->showMap(false);
    EXPECT_FALSE(map->isVisible());
    EXPECT_EQ(stateImages(), QList<int>(3, CardMapNode::kNoStateImage));
    EXPECT_FALSE(map->bSaveAllNewDataToHD->isEnabled());
}

TEST_F(TfMainCardTabTest, NoSelectionDisablesTheCardButtons)
{
    selectCardFolder();
    main->ListBox1->clearSelection();
    main->ListBox1Click();
    for (QPushButton *button : {main->bIniSD, main->bAbort, main->bClearFile, main->bBrowse})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    main->bBrowseClick();
    EXPECT_FALSE(map->isVisible());
}

} // namespace
} // namespace th::test
