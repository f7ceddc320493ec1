// The windows as a person uses them: mouse clicks and keys on the controls.
// What the keyboard changes must change what the buttons act on.
#include "MainWindowFixture.h"

#include "card/CardSimulator.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>

namespace th::test {
namespace {

class RealInputTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        for (const char *name : {"card-a", "card-b"}) {
            const QString path = folder.filePath(name);
            ASSERT_TRUE(QDir().mkpath(path));
            SimulationOptions simulation;
            simulation.days = 2;
            simulation.instrumentNumber = name == QLatin1String("card-a") ? QStringLiteral("TH-01_____000001")
                                                                          : QStringLiteral("TH-01_____000002");
            CardSimulator(simulation).writeFile(path + QStringLiteral("/TH_Data.bin"));
            options.cards << QFileInfo(path).canonicalFilePath();
        }
        main = &startRun();
        showAndWait(main);
        QCoreApplication::processEvents(); // the first idle moment fills the lists
        drives = control<QListWidget>("fMain", "ListBox1");
        ASSERT_NE(drives, nullptr);
        ASSERT_EQ(drives->count(), 2);
        dialogs.messages.clear();
    }

    QString log() const { return control<QPlainTextEdit>("fMain", "Memo2")->toPlainText(); }

    TfMain *main = nullptr;
    QListWidget *drives = nullptr;
};

TEST_F(RealInputTest, ArrowKeysMoveTheSelectedCard)
{
    clickRow(drives, 0);
    EXPECT_TRUE(log().startsWith(QStringLiteral("Выбрано <") + drives->item(0)->text())) << log().toStdString();

    QTest::keyClick(drives, Qt::Key_Down);
    EXPECT_TRUE(log().startsWith(QStringLiteral("Выбрано <") + drives->item(1)->text())) << log().toStdString();

    // "Просмотр внешней памяти" now maps the second card.
    click(control<QPushButton>("fMain", "bBrowse"));
    auto *tree = control<QTreeWidget>("fSDMap", "TreeView1");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->topLevelItem(0)->text(0),
              QStringLiteral("Файл \"") + options.cards.at(1) + QStringLiteral("/TH_Data.bin\""));

    QTest::keyClick(drives, Qt::Key_Home);
    EXPECT_TRUE(log().startsWith(QStringLiteral("Выбрано <") + drives->item(0)->text()));
}

TEST_F(RealInputTest, KeyboardMovesInTheCardMapUpdateItsButtons)
{
    clickRow(drives, 0);
    click(control<QPushButton>("fMain", "bBrowse"));
    auto *tree = control<QTreeWidget>("fSDMap", "TreeView1");
    auto *show = control<QPushButton>("fSDMap", "bShowData");
    auto *selected = control<QPushButton>("fSDMap", "bSaveDataToHD");
    ASSERT_GE(tree->topLevelItemCount(), 2);

    const QRect block = tree->visualItemRect(tree->topLevelItem(1));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, block.center());
    EXPECT_TRUE(show->isEnabled());
    EXPECT_TRUE(selected->isEnabled());

    QTest::keyClick(tree, Qt::Key_Up); // onto the file node
    EXPECT_FALSE(show->isEnabled());
    EXPECT_FALSE(selected->isEnabled());

    QTest::keyClick(tree, Qt::Key_End); // the last block
    EXPECT_TRUE(show->isEnabled());
}

TEST_F(RealInputTest, NoKeyReachesTheServicePage)
{
    auto *tabs = control<QTabWidget>("fMain", "PageControl1");
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Tab, Qt::ControlModifier},
                {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
                {Qt::Key_PageDown, Qt::ControlModifier},
                {Qt::Key_PageUp, Qt::ControlModifier}};
    for (const auto &k : keys) {
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(tabs->currentWidget(), k.key, k.modifiers);
            EXPECT_NE(tabs->currentIndex(), 3) << k.key;
        }
    }
    tabs->tabBar()->setFocus();
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(tabs->tabBar(), Qt::Key_Right);
        EXPECT_NE(tabs->currentIndex(), 3);
    }
}

TEST_F(RealInputTest, CardFolderSaysWhyItCannotBePrepared)
{
    auto *start = control<QPushButton>("fMain", "bIniSD");
    EXPECT_FALSE(start->toolTip().isEmpty());
    clickRow(drives, 1);
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(start->toolTip().contains(QStringLiteral("Папку с копией карты"))) << start->toolTip().toStdString();
    EXPECT_EQ(drives->item(1)->toolTip(), drives->item(1)->text());
    EXPECT_EQ(drives->textElideMode(), Qt::ElideMiddle);
}

TEST_F(RealInputTest, WindowStoredOffEveryScreenOpensOnScreen)
{
    endRun();
    writeSettings("[General]\nfSDMap.Top=-5000\nfSDMap.Left=-5000\nfDetailedTable.Top=40\nfDetailedTable.Left=30\n");
    main = &startRun();
    showAndWait(main);
    QCoreApplication::processEvents();
    drives = control<QListWidget>("fMain", "ListBox1");
    clickRow(drives, 0);
    click(control<QPushButton>("fMain", "bBrowse"));
    QWidget *map = window("fSDMap");
    ASSERT_TRUE(map->isVisible());
    EXPECT_TRUE(map->screen()->geometry().intersects(map->frameGeometry())) << map->x() << "," << map->y();
    EXPECT_EQ(window("fDetailedTable")->pos(), QPoint(30, 40));
}

} // namespace
} // namespace th::test
