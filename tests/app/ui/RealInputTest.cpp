// The windows as a person uses them with mouse and keyboard: what the keys
// change must change what the buttons act on, no key reaches the hidden page,
// and windows open where they can be seen.
#include "MainWindowFixture.h"

#include "card/CardSimulator.h"
#include "database/DbFile.h"
#include "database/DbTestFile.h"
#include "database/ui/LogbooksTab.h"

#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>

namespace th::test {
namespace {

const QString kFirstCard = QStringLiteral("TH-01_____000001");
const QString kSecondCard = QStringLiteral("TH-01_____000002");

class RealInputTest : public MainWindowFixture
{
protected:
    // Each card is a folder named by its number, holding a simulated file of two days. Both
    // canonical paths go into options.cards before startShown, so the drive list holds exactly
    // these two and no device.
    void SetUp() override
    {
        for (const QString &number : {kFirstCard, kSecondCard}) {
            const QString path = folder.filePath(number);
            ASSERT_TRUE(QDir().mkpath(path));
            SimulationOptions simulation;
            simulation.days = 2;
            simulation.instrumentNumber = number;
            CardSimulator(simulation).writeFile(path + QStringLiteral("/TH_Data.bin"));
            options.cards << QFileInfo(path).canonicalFilePath();
        }
        startShown();
        ASSERT_EQ(drives()->count(), 2);
        dialogs.messages.clear();
    }

    static QListWidget *drives() { return mainControl<QListWidget>("ListBox1"); }
    // The first card-log line that selecting this row must write.
    static QString selectedLine(int row) { return QStringLiteral("Выбрано <") + drives()->item(row)->text() + u'>'; }
};

TEST_F(RealInputTest, ArrowKeysMoveTheSelectedCard)
{
    clickRow(drives(), 0);
    EXPECT_EQ(cardLog().value(0), selectedLine(0));

    // The Down key must move the selection and log it just as a click does. The Browse click that
    // follows then maps the second card, which shows that the key changed what the button acts on.
    hands::key(drives(), Qt::Key_Down);
    EXPECT_EQ(cardLog().value(0), selectedLine(1));

    // "Просмотр внешней памяти" now maps the second card.
    click(button("fMain", "bBrowse"));
    EXPECT_EQ(mapText({0}), QStringLiteral("Файл \"") + options.cards.at(1) + QStringLiteral("/TH_Data.bin\""));

    hands::key(drives(), Qt::Key_Home);
    EXPECT_EQ(cardLog().value(0), selectedLine(0));
    hands::key(drives(), Qt::Key_End);
    EXPECT_EQ(cardLog().value(0), selectedLine(1));
}

TEST_F(RealInputTest, AClickOnTheSelectedCardReadsItAgain)
{
    clickRow(drives(), 0);
    const QStringList first = cardLog();
    // Clicking the row that is already selected reads the card again and replaces the log with the
    // same lines, rather than appending to it.
    clickRow(drives(), 0);
    EXPECT_EQ(cardLog(), first);
    EXPECT_EQ(cardLog().value(0), selectedLine(0));
}

TEST_F(RealInputTest, ArrowKeysMoveTheSelectedInstrument)
{
    // The database files go to the data folder the settings tab shows, so the refreshed list finds
    // both; the sample instrument sorts first, at row 0.
    const QString dataFolder = mainControl<QLineEdit>("eDataDir")->text();
    DbRegistration other = sampleRegistration();
    other.numberString = QStringLiteral("TH-09_____000999");
    other.location = QStringLiteral("Цех 5");
    for (const DbRegistration &r : {sampleRegistration(), other}) {
        DbFile(QDir(dataFolder).filePath(r.numberString + QStringLiteral(".THD")))
            .create({DbHeaderText::compose(DbHeaderText::linesOf(r)), date2min(toDateTime(QDate(2019, 3, 15))), 0.0});
    }
    selectInstrument(sampleRegistration().numberString);
    auto *instruments = mainControl<QListWidget>("ListBox2");
    ASSERT_EQ(instruments->currentRow(), 0);

    hands::key(instruments, Qt::Key_Down);
    EXPECT_EQ(mainControl<QLineEdit>("eTHLocation")->text(), QStringLiteral("Цех 5"));
    // The logbooks tab's selection must follow the key as well, not only the shown location field.
    const ReportSelection selected = windows->main().logbooksTab().selection();
    EXPECT_EQ(selected.number, other.numberString);
    EXPECT_TRUE(selected.dbFileName.endsWith(other.numberString + QStringLiteral(".THD")));

    // A typed letter moves too.
    hands::key(instruments, Qt::Key_T);
    // Whichever row the letter moves to, the tab's selection must name the same instrument.
    EXPECT_EQ(windows->main().logbooksTab().selection().number, instruments->currentItem()->text());
}

TEST_F(RealInputTest, NoKeyReachesTheServicePage)
{
    auto *tabs = mainControl<QTabWidget>("PageControl1");
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Tab, Qt::ControlModifier},
                {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
                {Qt::Key_PageDown, Qt::ControlModifier},
                {Qt::Key_PageUp, Qt::ControlModifier}};
    for (const auto &k : keys) {
        // Six presses are more than the four tabs, so a cycling shortcut would wrap round and land
        // on the hidden service tab if it were not skipped.
        for (int i = 0; i < 6; ++i) {
            hands::key(tabs->currentWidget(), k.key, k.modifiers);
            EXPECT_NE(tabs->currentIndex(), kServiceTab) << k.key;
        }
    }
    tabs->tabBar()->setFocus();
    for (int i = 0; i < 6; ++i) {
        hands::key(tabs->tabBar(), Qt::Key_Right);
        EXPECT_NE(tabs->currentIndex(), kServiceTab);
    }
    // Nor is it stored as the open tab.
    endRun();
    // 3 is kServiceTab's index, so this value would mean the service page had been saved as the
    // open tab.
    EXPECT_FALSE(settingsText().contains(QStringLiteral("sePage.Value=3")));
}

TEST_F(RealInputTest, CardFolderSaysWhyItCannotBePrepared)
{
    auto *start = button("fMain", "bIniSD");
    // The start button carries a tooltip even before any row is chosen; choosing the card folder
    // in row 1 disables it and changes the tooltip to say why.
    EXPECT_FALSE(start->toolTip().isEmpty());
    clickRow(drives(), 1);
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(start->toolTip().contains(QStringLiteral("Папку с копией карты"))) << start->toolTip().toStdString();
    // The drive list elides a long entry in the middle and shows it whole in its tooltip.
    EXPECT_EQ(drives()->item(1)->toolTip(), drives()->item(1)->text());
    EXPECT_EQ(drives()->textElideMode(), Qt::ElideMiddle);
}

TEST_F(RealInputTest, WindowStoredOffEveryScreenOpensOnScreenAndOthersWhereStored)
{
    endRun();
    // A position of -5000, -5000 lies off every screen, so the map must be moved onto a screen and
    // centred on the main window, within 2 pixels measured as a Manhattan length.
    writeSettings("[General]\nfSDMap.Top=-5000\nfSDMap.Left=-5000\nfSDMap.Width=600\nfSDMap.Height=400\n");
    startShown();
    clickRow(drives(), 0);
    click(button("fMain", "bBrowse"));
    QWidget *map = window("fSDMap");
    ASSERT_TRUE(map->isVisible());
    EXPECT_TRUE(map->screen()->geometry().contains(map->frameGeometry())) << map->x() << "," << map->y();
    // Centred on the main window it was opened from.
    EXPECT_LE((map->frameGeometry().center() - windows->main().frameGeometry().center()).manhattanLength(), 2);

    // Moved, it comes back where it was left.
    map->move(40, 30);
    endRun();
    startShown();
    clickRow(drives(), 0);
    click(button("fMain", "bBrowse"));
    EXPECT_EQ(window("fSDMap")->pos(), QPoint(40, 30));
}

} // namespace
} // namespace th::test
