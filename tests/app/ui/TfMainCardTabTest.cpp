// The card tab and the card map window together: a card folder listed,
// selected, mapped, clicked and its recorded flag cleared.
#include "MainWindowFixture.h"

#include "card/BlockRecordedFlag.h"
#include "card/CardMapFixture.h"
#include "card/CardMapNode.h"
#include "card/ui/CardMapModel.h"
#include "database/TransferTexts.h"

#include <QDir>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>

namespace th::test {
namespace {

// Joins the main-window fixture with the card map fixture. Before each test the card file is
// written into the temporary folder, that folder is given as the only card, the main window is
// shown, and an empty data file is made for the first instrument.
struct TfMainCardTabTest : MainWindowFixture, CardMapFixture
{
    void SetUp() override
    {
        // The card file is written into this temporary folder, so nothing else can run if the
        // folder could not be made.
        ASSERT_TRUE(dir.isValid());
        write(threeBlocks().bytes());
        // The folder is listed by its canonical path, and selectCardFolder later looks for that
        // same path.
        options.cards = {cardFolder()};
        startShown();
        // An empty file named after the first instrument in the data folder. The tests below read
        // block 1 as registered and block 2, whose instrument has no such file, as unregistered.
        QFile registered(QDir(dataFolder()).filePath(kFirstInstrument + QStringLiteral(".THD")));
        ASSERT_TRUE(registered.open(QIODevice::WriteOnly));
        // Messages raised while starting are dropped, so each test sees only the messages its own
        // steps cause.
        dialogs.messages.clear();
    }

    // Reads the data folder from the window's own field, so registration files go wherever the
    // window's setting points.
    static QString dataFolder() { return mainControl<QLineEdit>("eDataDir")->text(); }
    // Gives the canonical path, so links in the temporary path cannot make it differ from what the
    // window lists. Qt returns an empty string if the folder does not exist.
    QString cardFolder() const { return QFileInfo(dir.path()).canonicalFilePath(); }
    void selectCardFolder() { selectDrive(cardFolder() + u' '); }
    // Selects the card and presses browse, which maps the card and shows the map window, as the
    // first test checks.
    void openMap()
    {
        selectCardFolder();
        click(button("fMain", "bBrowse"));
    }

    // Returns the enabled state of the map window's three single-block buttons, then the service
    // tab's button that clears a block's recorded flag. Tests compare the whole list, or only its
    // first three items when the service button is not in play.
    static QList<bool> blockButtons()
    {
        return {button("fSDMap", "bShowData")->isEnabled(), button("fSDMap", "bSaveDataToHD")->isEnabled(),
                button("fSDMap", "bUnMarkRecorded")->isEnabled(),
                // The service panel itself stays disabled: its button's own state counts.
                button("fMain", "bUnrecorded")->isEnabledTo(mainControl<QWidget>("Panel1"))};
    }

    // Row 0 is the file node, so reading starts at row 1. For this card the list has one state per
    // block, three in all.
    static QList<int> stateImages()
    {
        QList<int> states;
        for (int i = 1; i < mapTopLevelCount(); ++i)
            states << mapNode({i}).data(kStateImageRole).toInt();
        return states;
    }

    // Renders the node's icon at 16 pixels so two icons can be compared pixel by pixel. A node
    // with no icon gives a null image.
    static QImage iconOf(int block)
    {
        return mapNode({block}).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    }
};

// The two states blockButtons is compared against: all on while a block is selected, all off
// otherwise.
const QList<bool> kBlockButtonsOn{true, true, true, true};
const QList<bool> kBlockButtonsOff{false, false, false, false};

TEST_F(TfMainCardTabTest, CardFolderIsListedSelectedAndMapped)
{
    selectCardFolder();
    const QString entry = mainControl<QListWidget>("ListBox1")->currentItem()->text();
    // Selecting the card logs four lines: the chosen entry, the card file's first sector (0), its
    // last sector (8) and the count of sectors in use (7).
    EXPECT_EQ(cardLog(), QStringList({QStringLiteral("Выбрано <") + entry + u'>', "Начальный сектор файла - 0",
                                      "Последний сектор файла - 8", "Занято секторов - 7"}));
    // A card folder has no raw volume: only what works on its file is enabled.
    EXPECT_FALSE(button("fMain", "bIniSD")->isEnabled());
    EXPECT_FALSE(button("fMain", "bAbort")->isEnabled());
    EXPECT_TRUE(button("fMain", "bClearFile")->isEnabled());
    EXPECT_TRUE(button("fMain", "bBrowse")->isEnabled());

    // The map window stays hidden until browse is pressed.
    ASSERT_FALSE(window("fSDMap")->isVisible());
    click(button("fMain", "bBrowse"));
    EXPECT_TRUE(window("fSDMap")->isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    // Four top-level rows: the file node at row 0 and one row for each block in rows 1 to 3.
    ASSERT_EQ(mapTopLevelCount(), 4);
    // The card data file lies in the card's root.
    EXPECT_EQ(mapText({0}), QStringLiteral("Файл \"") + cardFolder() + QStringLiteral("/TH_Data.bin\""));
    // The file node's third child repeats the sectors-in-use line from the log.
    EXPECT_EQ(mapText({0, 2}), QStringLiteral("Занято секторов - 7"));
    EXPECT_EQ(mapText({2}), QStringLiteral("2 Данные с ТГ №TH-02_____005678"));
    EXPECT_EQ(mapTree()->model()->rowCount(mapNode({2})), 7);
    // The fourth grandchild under the sixth child of block 3 gives the block's start sector, 5.
    // The header sector role read below gives the same number.
    EXPECT_EQ(mapText({3, 5, 3}), QStringLiteral("Начальный сектор блока - 5"));
    // Block 1 shows no state, block 2 is marked unregistered and block 3 is marked as a new block.
    EXPECT_EQ(stateImages(),
              QList<int>({CardMapNode::kNoStateImage, CardMapNode::kUnregisteredImage, CardMapNode::kNewBlockImage}));
    // The block with no state has no icon at all. The other two blocks have icons, and the two
    // icons differ.
    EXPECT_TRUE(iconOf(1).isNull());
    EXPECT_FALSE(iconOf(2).isNull());
    EXPECT_FALSE(iconOf(3).isNull());
    EXPECT_TRUE(iconOf(2) != iconOf(3));
    EXPECT_EQ(mapNode({3}).data(kHeaderSectorRole).toLongLong(), 5);
    // A new block is on the card, so saving all new data is allowed even though no block is
    // selected.
    EXPECT_TRUE(button("fSDMap", "bSaveAllNewDataToHD")->isEnabled());
    // Mapping leaves nothing selected, so the map window's three block buttons start off.
    EXPECT_EQ(blockButtons().mid(0, 3), kBlockButtonsOff.mid(0, 3));
}

TEST_F(TfMainCardTabTest, LongLinesOfTheMapScrollSidewaysBesideTheListing)
{
    openMap();
    // The tree and the listing share the window through a splitter.
    auto *splitter = window("fSDMap")->findChild<QSplitter *>(QStringLiteral("treeAndListing"));
    ASSERT_NE(splitter, nullptr);
    EXPECT_TRUE(splitter->isAncestorOf(mapTree()));
    EXPECT_TRUE(splitter->isAncestorOf(listing()));

    // The file node's line is longer than the tree is wide: it scrolls instead of being cut.
    splitter->setSizes({120, 800});
    // A click in the tree gives it a current node before the scroll bar is checked.
    clickMapNode({0, 0});
    QScrollBar *sideways = mapTree()->horizontalScrollBar();
    // The bar must have range and be shown, or the click below could not move it.
    ASSERT_GT(sideways->maximum(), 0);
    ASSERT_TRUE(sideways->isVisible());
    // The click lands four pixels from the bar's right end, past the handle that sits at zero, so
    // the view has to scroll right.
    QTest::mouseClick(sideways, Qt::LeftButton, {}, QPoint(sideways->width() - 4, sideways->height() / 2));
    EXPECT_GT(sideways->value(), 0);
}

TEST_F(TfMainCardTabTest, ClickInsideABlockSelectsItAndTheFileNodeDoesNot)
{
    openMap();
    // A grandchild deep inside block 2 still selects block 2: all four buttons turn on and the
    // labels show that block.
    clickMapNode({2, 3, 1});
    EXPECT_EQ(blockButtons(), kBlockButtonsOn);
    EXPECT_EQ(labelText("fMain", "lDataBlock"), QStringLiteral("2 Данные с ТГ №TH-02_____005678"));
    EXPECT_EQ(labelText("fMain", "lDataBlockBeg"), QStringLiteral("Время начала блока - 10.02.2019 10:05:00"));
    EXPECT_EQ(labelText("fMain", "lDataBlockEnd"), QStringLiteral("Время конца блока - 10.02.2019 10:05:00"));

    // Both the file node and one of its children lie outside every block.
    for (const QModelIndex &fileNode : {mapNode({0}), mapNode({0, 1})}) {
        hands::clickIndex(mapTree(), fileNode);
        EXPECT_EQ(blockButtons(), kBlockButtonsOff);
        // The labels keep the block last clicked.
        EXPECT_EQ(labelText("fMain", "lDataBlock"), QStringLiteral("2 Данные с ТГ №TH-02_____005678"));
    }

    clickMapNode({1});
    EXPECT_EQ(blockButtons(), kBlockButtonsOn);
    EXPECT_EQ(labelText("fMain", "lDataBlock"), QStringLiteral("1 Данные с ТГ №TH-01_____001234"));
    // Block 1's end label shows only a date, with no time after it.
    EXPECT_EQ(labelText("fMain", "lDataBlockEnd"), QStringLiteral("Время конца блока - 10.02.2019"));
}

TEST_F(TfMainCardTabTest, KeyboardMovesInTheMapUpdateItsButtons)
{
    openMap();
    clickMapNode({1});
    ASSERT_EQ(blockButtons(), kBlockButtonsOn);

    hands::key(mapTree(), Qt::Key_Up); // onto the file node
    EXPECT_EQ(blockButtons(), kBlockButtonsOff);
    hands::key(mapTree(), Qt::Key_End); // the last block
    EXPECT_EQ(blockButtons(), kBlockButtonsOn);
    // End moves to block 3, and the main window's label then shows that row's own text.
    EXPECT_EQ(labelText("fMain", "lDataBlock"), mapText({3}));
    hands::key(mapTree(), Qt::Key_Home);
    EXPECT_EQ(blockButtons(), kBlockButtonsOff);
    // "Запустить" then lists nothing: it is off.
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

TEST_F(TfMainCardTabTest, ClearingTheFlagOfTheSelectedBlockRebuildsTheMap)
{
    openMap();
    // The card's bytes before anything is clicked, used as the base for both checks below.
    const QByteArray before = read();
    offerServiceTab();
    auto *unrecorded = button("fMain", "bUnrecorded");

    // The service button does nothing until a block is clicked.
    EXPECT_FALSE(unrecorded->isEnabled());
    click(unrecorded);
    // A click on the disabled button leaves the card file exactly as it was.
    EXPECT_TRUE(read() == before);

    // A child row inside block 1 is enough to select that block and enable the service button.
    clickMapNode({1, 0});
    ASSERT_TRUE(unrecorded->isEnabled());
    click(unrecorded);
    QByteArray expected = before;
    // Exactly one byte changes: the byte at offset 512 + 12 = 524 becomes zero, and every other
    // byte must match the old file.
    expected[512 + 12] = 0;
    EXPECT_TRUE(read() == expected);
    // Block 1 now shows as a new block, while blocks 2 and 3 keep their images.
    EXPECT_EQ(stateImages(),
              QList<int>({CardMapNode::kNewBlockImage, CardMapNode::kUnregisteredImage, CardMapNode::kNewBlockImage}));
    // Rebuilt: nothing is selected, the block buttons are off again.
    EXPECT_EQ(blockButtons(), kBlockButtonsOff);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

TEST_F(TfMainCardTabTest, UnreadableFileKeepsThePreviousTree)
{
    openMap();
    // Block 3 is selected before the file goes away, so the refresh below has a selection it could
    // keep.
    clickMapNode({3});
    ASSERT_TRUE(QFile::remove(cardPath()));

    click(button("fSDMap", "bRefreshMap"));
    // Exactly one message, and it names the missing card file.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.texts().first().contains(cardPath())) << dialogs.texts().first().toStdString();
    // The old tree stays with its four rows instead of being emptied.
    EXPECT_EQ(mapTopLevelCount(), 4);
    // The failed refresh still drops the selection, so the block buttons are off.
    EXPECT_EQ(blockButtons().mid(0, 3), kBlockButtonsOff.mid(0, 3));
}

TEST_F(TfMainCardTabTest, EmptyCardShowsTheWindowEvenWhenNotAsked)
{
    CardFileBuilder empty;
    // Eight sectors of 512 bytes with the last used sector at 0. The map below shows only the file
    // node, so the card has no block.
    empty.setLastUsedSector(0);
    write(empty.bytes(8 * 512));
    selectCardFolder();

    click(button("fMain", "BitBtn1")); // "Перенос данных" maps the card without showing it
    EXPECT_TRUE(window("fSDMap")->isVisible());
    // Only the file node is in the tree.
    EXPECT_EQ(mapTopLevelCount(), 1);
    EXPECT_FALSE(button("fSDMap", "bSaveAllNewDataToHD")->isEnabled());
    EXPECT_EQ(dialogs.texts(), QStringList{transfertext::noNewBlocks()});
}

TEST_F(TfMainCardTabTest, AllRecordedAndRegisteredLeavesNoNewBlocks)
{
    // Marks the blocks at sectors 4 and 5 as recorded, and the next lines give the second
    // instrument a data file. After this no block on the card is new or unregistered.
    for (const qint64 sector : {4, 5})
        setDataBlockRecorded(cardPath(), sector, true);
    QFile second(QDir(dataFolder()).filePath(kSecondInstrument + QStringLiteral(".THD")));
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.close();
    selectCardFolder();

    click(button("fMain", "BitBtn1"));
    // With nothing new on the card, the transfer does not show the window. The empty card above is
    // shown even so.
    EXPECT_FALSE(window("fSDMap")->isVisible());
    EXPECT_EQ(stateImages(), QList<int>(3, CardMapNode::kNoStateImage));
    EXPECT_FALSE(button("fSDMap", "bSaveAllNewDataToHD")->isEnabled());
    EXPECT_EQ(dialogs.texts(), QStringList{transfertext::noNewBlocks()});
}

TEST_F(TfMainCardTabTest, DeselectedCardDisablesTheCardButtons)
{
    selectCardFolder();
    auto *drives = mainControl<QListWidget>("ListBox1");
    // A click with Ctrl on the selected entry takes the selection away.
    const QRect entry = drives->visualItemRect(drives->currentItem());
    QTest::mouseClick(drives->viewport(), Qt::LeftButton, Qt::ControlModifier, entry.center());
    ASSERT_TRUE(drives->selectedItems().isEmpty());
    // With no entry selected, every card button is off, and a browse click opens nothing.
    for (const char *name : {"bIniSD", "bAbort", "bClearFile", "bBrowse"})
        EXPECT_FALSE(button("fMain", name)->isEnabled()) << name;
    click(button("fMain", "bBrowse"));
    EXPECT_FALSE(window("fSDMap")->isVisible());
}

} // namespace
} // namespace th::test
