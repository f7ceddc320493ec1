// Where a window opens: its stored place by the geometry rule, and what it
// stores at the end.
#include "app/Settings.h"
#include "widgets/RadioGroup.h"
#include "widgets/WindowGeometry.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class WindowGeometryTest : public ::testing::Test
{
protected:
    // The keys begin with fSDMap, the window's object name.
    QString iniPath() const { return dir.filePath("thservice.ini"); }

    void writeText(const QString &text)
    {
        QFile file(iniPath());
        // A failed ASSERT only returns from this helper but still fails the test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    QTemporaryDir dir;
};

TEST_F(WindowGeometryTest, StoredPlaceFollowsTheGeometryRule)
{
    // The stored place follows the same rule as TIniParameters: x is Left and y is Top. A top 19
    // from the screen's bottom goes to half the height, a left beyond the width goes to half the
    // width, and each side is at least 50.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const struct
    {
        int top, left, height, width;
        QRect expected; // x, y, width, height
    } cases[] = {
        {10, 20, 200, 300, {20, 10, 300, 200}},
        {screen.height() - 20, screen.width() - 20, 200, 300, {screen.width() - 20, screen.height() - 20, 300, 200}},
        {screen.height() - 19, 5, 200, 300, {5, screen.height() / 2, 300, 200}},
        {5, screen.width() + 100, 200, 300, {screen.width() / 2, 5, 300, 200}},
        {-30, -40, 200, 300, {-40, -30, 300, 200}},
        {0, 0, 10, 10, {0, 0, 50, 50}},
        {0, 0, 49, 50, {0, 0, 50, 50}},
        {0, 0, -7, 51, {0, 0, 51, 50}},
    };
    for (const auto &c : cases) {
        writeText(QString("[General]\nfSDMap.Top=%1\nfSDMap.Left=%2\nfSDMap.Height=%3\nfSDMap.Width=%4\n")
                      .arg(c.top)
                      .arg(c.left)
                      .arg(c.height)
                      .arg(c.width));
        const th::Settings settings(iniPath());
        QWidget window;
        window.setObjectName("fSDMap");
        window.resize(400, 300);
        // With StoredSize::Taken the stored size is applied as well as the place.
        th::restoreStoredGeometry(window, settings, th::StoredSize::Taken);
        EXPECT_EQ(QRect(window.pos(), window.size()), c.expected) << c.top << " " << c.left;
    }
}

TEST_F(WindowGeometryTest, AbsentGeometryKeepsTheWindowAsItIs)
{
    const th::Settings settings(iniPath());
    QWidget window;
    window.setObjectName("fSDMap");
    window.move(30, 40);
    window.resize(400, 300);
    // With no stored keys the window keeps its place and size.
    th::restoreStoredGeometry(window, settings, th::StoredSize::Taken);
    EXPECT_EQ(QRect(window.pos(), window.size()), QRect(30, 40, 400, 300));
}

TEST_F(WindowGeometryTest, OnlyAWindowShownStoresItsPlace)
{
    writeText("[General]\nfSDMap.Top=10\nfSDMap.Left=20\nfSDMap.Height=200\nfSDMap.Width=300\n");
    th::Settings settings(iniPath());
    QWidget window;
    window.setObjectName("fSDMap");
    // The window is never shown, so storeGeometry keeps the stored Left of 20 despite the move to
    // 70.
    th::restoreStoredGeometry(window, settings, th::StoredSize::Taken);
    window.move(70, 80);
    th::storeGeometry(window, settings);
    EXPECT_EQ(*settings.geometry("fSDMap").left, 20);

    // Once the window is shown its place is stored. It is compared with window.x() and window.y(),
    // the position the window actually has, not the 70 and 80 asked for.
    window.show();
    window.move(70, 80);
    th::storeGeometry(window, settings);
    EXPECT_EQ(*settings.geometry("fSDMap").left, window.x());
    EXPECT_EQ(*settings.geometry("fSDMap").top, window.y());
}

TEST(RadioGroupTest, ItemIndexFollowsTheCheckedButton)
{
    th::RadioGroup group("Выбрать датчик", {"Внутренний", "Внешний"});
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(group.count(), 2);
    group.setItemIndex(1);
    EXPECT_EQ(group.itemIndex(), 1);
    group.setItemIndex(5);
    EXPECT_EQ(group.itemIndex(), 1);
    group.setItemIndex(0);
    EXPECT_EQ(group.itemIndex(), 0);
    group.setItemIndex(-3);
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(group.title(), "Выбрать датчик");
}

} // namespace
