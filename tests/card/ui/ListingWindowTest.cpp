// The block listing in the card map window: "Запустить", "Остановить", "Копировать".
#include "app/ui/MainWindowFixture.h"
#include "card/BlockListing.h"
#include "card/BlockWalk.h"
#include "card/CardFileBuilder.h"
#include "card/CardSimulator.h"
#include "card/ui/TfSDMap.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace th::test {
namespace {

struct ListingWindowTest : MainWindowFixture
{
    ListingWindowTest()
    {
        TfMain &main = startRun();
        map = context->fSDMap;
        main.driveRoot = card.path();
        SimulationOptions options;
        options.startDate = QDate(2024, 5, 17);
        options.days = 2;
        options.productionDate = QDate(2023, 4, 1);
        CardSimulator(options).writeFile(dataFile());
        dialogs.messages.clear();
    }

    QString dataFile() const { return card.filePath(QStringLiteral("TH_Data.bin")); }

    // Builds the card map from the card and clicks the first line under the
    // block with that number (the file node stands before block 1).
    void selectBlock(int number)
    {
        map->showMap(false);
        QTreeWidgetItem *node = map->TreeView1->topLevelItem(number);
        ASSERT_NE(node, nullptr) << number;
        QTreeWidgetItem *line = node->child(0);
        map->TreeView1->setCurrentItem(line);
        emit map->TreeView1->itemClicked(line, 0);
    }
    qint64 headerSectorOf(int number) const { return walkBlocks(dataFile()).blocks.at(number - 1).headerSector; }

    QStringList expected(qint64 headerSector, bool excel) const
    {
        QStringList lines;
        BlockListing::Callbacks callbacks;
        callbacks.addLines = [&](const QStringList &batch) { lines += batch; };
        BlockListing(excel).run(dataFile(), headerSector, callbacks);
        return lines;
    }

    void expectPutBack() const
    {
        EXPECT_TRUE(map->bShowData->isEnabled());
        EXPECT_TRUE(map->bCopyToClipBoard->isEnabled());
        EXPECT_FALSE(map->bStopShowData->isEnabled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    QTemporaryDir card;
    TfSDMap *map = nullptr;
};

TEST_F(ListingWindowTest, ListsTheSelectedBlockInBothForms)
{
    const qint64 header = headerSectorOf(2);
    selectBlock(2);
    for (const bool excel : {false, true}) {
        context->fMain->cbExcelFormat->setChecked(excel);
        map->bShowData->click();
        EXPECT_EQ(map->memo1->toPlainText().split(u'\n'), expected(header, excel)) << excel;
        EXPECT_TRUE(map->TreeView1->topLevelItem(2)->isExpanded());
        expectPutBack();
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(ListingWindowTest, NoBlockSelected)
{
    map->memo1->setPlainText(QStringLiteral("old"));
    map->bShowData->click();
    EXPECT_TRUE(map->memo1->toPlainText().isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Не выбран блок данных")});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ListingWindowTest, StopEndsTheListingAfterTheCurrentSector)
{
    const qint64 header = headerSectorOf(1);
    selectBlock(1);
    // The stop arrives while the listing lets events run before its second sector.
    int sectors = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++sectors == 2)
            map->bStopShowData->click();
    });
    timer.start(0);
    map->bShowData->click();
    timer.stop();
    const int lines = int(map->memo1->toPlainText().split(u'\n').size());
    EXPECT_GT(lines, 2);
    EXPECT_LT(lines, expected(header, false).size());
    expectPutBack();
}

TEST_F(ListingWindowTest, ProductionDateThatIsNoDatePutsTheWindowBack)
{
    BlockHeader header = blockHeaderFor(3);
    header.instrument.productionDate = {0x20, 0x19, 0x13, 0x01};
    CardFileBuilder builder;
    builder.appendBlock(header, {Word48{}, Word48{}, Word48{}});
    QFile file(dataFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(builder.bytes());
    file.close();

    selectBlock(1);
    map->bShowData->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.messages.first().text.contains(QStringLiteral("дата изготовления")));
    expectPutBack();
}

TEST_F(ListingWindowTest, CopyPutsEveryLineWithCrLf)
{
    const qint64 header = headerSectorOf(1);
    selectBlock(1);
    map->bShowData->click();
    map->bCopyToClipBoardClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected(header, false).join(QStringLiteral("\r\n")) + "\r\n");

    map->memo1->clear();
    map->bCopyToClipBoardClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

} // namespace
} // namespace th::test
