// The block listing in the card map window: "Запустить", "Остановить", "Копировать".
#include "app/ui/MainWindowFixture.h"
#include "card/BlockListing.h"
#include "card/BlockWalk.h"
#include "card/CardFileBuilder.h"
#include "card/CardSimulator.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeView>

namespace th::test {
namespace {

// A main-window fixture with a two-day simulated card file in a temporary folder, registered as
// the only card by its canonical path.
struct ListingWindowTest : MainWindowFixture
{
    ListingWindowTest()
    {
        SimulationOptions simulation;
        simulation.startDate = QDate(2024, 5, 17);
        simulation.days = 2;
        simulation.productionDate = QDate(2023, 4, 1);
        CardSimulator(simulation).writeFile(dataFile());
        options.cards = {QFileInfo(card.path()).canonicalFilePath()};
    }

    // Starts the windows (with the listing in the form for Excel or not) and
    // opens the card map of the card.
    void openMap(bool excel = false)
    {
        // The listing form comes from saved settings, so they must be written before the windows
        // start.
        if (excel)
            writeSettings(QStringLiteral("[General]\ncbExcelFormat.checked=1\n"));
        startShown();
        selectDrive(options.cards.first() + u' ');
        click(button("fMain", "bBrowse"));
        // Messages raised while opening are dropped, so the tests see only those from the listing.
        dialogs.messages.clear();
    }

    QString dataFile() const { return card.filePath(QStringLiteral("TH_Data.bin")); }

    // Clicks the first line under the block with that number (the file node stands before block 1).
    static void selectBlock(int number) { clickMapNode({number, 0}); }
    static void list() { click(button("fSDMap", "bShowData")); }
    // Block numbers start at 1; the header sector comes from walking the file.
    qint64 headerSectorOf(int number) const { return walkBlocks(dataFile()).blocks.at(number - 1).headerSector; }

    // Reference output: runs BlockListing directly on the file and joins its batches, for
    // comparison with what the window shows.
    QStringList expected(qint64 headerSector, bool excel) const
    {
        QStringList lines;
        BlockListing::Callbacks callbacks;
        callbacks.addLines = [&](const QStringList &batch) { lines += batch; };
        BlockListing(excel).run(dataFile(), headerSector, callbacks);
        return lines;
    }

    // Whether a listing completes, is stopped or fails, the list and copy buttons must be back on,
    // stop must be off and no override cursor may remain.
    static void expectPutBack()
    {
        EXPECT_TRUE(button("fSDMap", "bShowData")->isEnabled());
        EXPECT_TRUE(button("fSDMap", "bCopyToClipBoard")->isEnabled());
        EXPECT_FALSE(button("fSDMap", "bStopShowData")->isEnabled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    QTemporaryDir card;
};

// Each form runs in its own window session, closed by endRun; listing also expands the selected
// block's node.
TEST_F(ListingWindowTest, ListsTheSelectedBlockInBothForms)
{
    const qint64 header = headerSectorOf(2);
    for (const bool excel : {false, true}) {
        SCOPED_TRACE(excel);
        openMap(excel);
        selectBlock(2);
        list();
        EXPECT_EQ(listingLines(), expected(header, excel));
        EXPECT_TRUE(mapTree()->isExpanded(mapNode({2})));
        expectPutBack();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join(u'|').toStdString();
        endRun();
    }
}

// Rows that have a Контроль value are readings. In each, the check is Да or Нет and all four value
// columns end with a closing parenthesis.
TEST_F(ListingWindowTest, ReadingsStandInTheColumnsOfTheirHeadings)
{
    openMap();
    selectBlock(1);
    list();
    const QAbstractItemModel &model = *listing()->model();
    const QStringList headings = {"Дата/Время", "Rh внеш,%", "T внеш, С", "Rh внутр,%", "T внутр, C", "Контроль"};
    ASSERT_EQ(model.columnCount(), headings.size());
    for (int column = 0; column < headings.size(); ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), headings[column]);

    int readings = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString check = model.index(row, 5).data().toString().trimmed();
        if (check.isEmpty())
            continue;
        ++readings;
        EXPECT_TRUE(check == QStringLiteral("Да") || check == QStringLiteral("Нет")) << check.toStdString();
        for (int column = 1; column <= 4; ++column)
            EXPECT_TRUE(model.index(row, column).data().toString().endsWith(u')')) << row << "," << column;
    }
    EXPECT_GT(readings, 0);
}

// A zero-interval timer ticks whenever the listing lets events run, and the second tick clicks
// stop. Some lines are listed, but fewer than the full block has.
TEST_F(ListingWindowTest, StopEndsTheListingAfterTheCurrentSector)
{
    openMap();
    const qint64 header = headerSectorOf(1);
    selectBlock(1);
    // The stop arrives while the listing lets events run before its second sector.
    int sectors = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++sectors == 2)
            click(button("fSDMap", "bStopShowData"));
    });
    timer.start(0);
    list();
    timer.stop();
    const qsizetype lines = listingLines().size();
    EXPECT_GT(lines, 2);
    EXPECT_LT(lines, expected(header, false).size());
    expectPutBack();
}

TEST_F(ListingWindowTest, ProductionDateThatIsNoDatePutsTheWindowBack)
{
    // A single block whose production-date bytes are not a valid date. Listing it must show one
    // error naming the production date and put the window back.
    BlockHeader header = blockHeaderFor(3);
    header.instrument.productionDate = {0x20, 0x19, 0x13, 0x01};
    CardFileBuilder builder;
    builder.appendBlock(header, {Word48{}, Word48{}, Word48{}});
    QFile file(dataFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(builder.bytes());
    file.close();

    openMap();
    selectBlock(1);
    list();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.messages.first().text.contains(QStringLiteral("дата изготовления")));
    expectPutBack();
}

// The clipboard text is the expected lines joined by CR LF, with a CR LF after the last line too.
TEST_F(ListingWindowTest, CopyPutsTheSelectedLinesWithCrLf)
{
    for (const bool excel : {false, true}) {
        SCOPED_TRACE(excel);
        openMap(excel);
        const qint64 header = headerSectorOf(1);
        selectBlock(1);
        list();
        EXPECT_EQ(copiedListing(), expected(header, excel).join(QStringLiteral("\r\n")) + "\r\n");
        endRun();
    }
}

} // namespace
} // namespace th::test
