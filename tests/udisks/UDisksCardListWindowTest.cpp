// The card tab's drive list against a real udisksd: cards inserted, mounted
// and taken out change the list with no click; the selected card stays
// selected while it is there and is deselected, with a line in the log, when
// it is gone.
#include "UDisksLoopCard.h"
#include "app/ui/MainWindowFixture.h"

#include <QListWidget>
#include <QTest>

namespace th::test {
namespace {

constexpr int kListWaitMs = 10'000;

class UDisksCardListWindowTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        // The daemons run the system's programs; the windows keep a PATH without viewers.
        const QByteArray windowsPath = qgetenv("PATH");
        qputenv("PATH", systemPath());
        daemons = std::make_unique<UDisksDaemons>();
        qputenv("PATH", windowsPath);
        if (!daemons->skipReason().isEmpty())
            GTEST_SKIP() << "skipped: " << daemons->skipReason().toStdString();
    }
    void TearDown() override
    {
        // The windows watch the fixture's bus: they go before its daemons.
        endRun();
    }

    static QListWidget *drives() { return mainControl<QListWidget>("ListBox1"); }
    static QStringList shownDrives()
    {
        QStringList texts;
        for (int row = 0; row < drives()->count(); ++row)
            texts << drives()->item(row)->text();
        return texts;
    }
    // The row of the entry of that root (a mount point, or the device of a card not mounted).
    static int rowOf(const QString &root)
    {
        for (int row = 0; row < drives()->count(); ++row) {
            if (drives()->item(row)->text().startsWith(root + u' '))
                return row;
        }
        return -1;
    }
    static QList<bool> cardButtons()
    {
        QList<bool> states;
        for (const char *name : {"bBrowse", "bClearFile", "bIniSD", "bAbort"})
            states << button("fMain", name)->isEnabled();
        return states;
    }
    static bool waitForList(const std::function<bool()> &shows) { return QTest::qWaitFor(shows, kListWaitMs); }

    std::unique_ptr<UDisksDaemons> daemons;
};

TEST_F(UDisksCardListWindowTest, CardsComingAndGoingChangeTheListWithoutAClick)
{
    UDisksLoopCard first(*daemons, QStringLiteral("first"));
    ASSERT_TRUE(first.failure().isEmpty()) << first.failure().toStdString();
    ASSERT_TRUE(first.format(QStringLiteral("FIRST")) && first.mount()) << first.failure().toStdString();
    // Loop devices are no removable drives: the list shows them when named.
    options.devices << first.device();
    startShown();
    openTab(kCardTab);
    click(button("fMain", "bRefreshDiskList"));
    ASSERT_EQ(drives()->count(), 1) << shownDrives().join(u'|').toStdString();
    clickRow(drives(), 0);
    const QString firstText = drives()->item(0)->text();
    ASSERT_EQ(cardLog().value(0), QStringLiteral("Выбрано <") + firstText + u'>');
    const QStringList logAfterSelection = cardLog();
    const QList<bool> buttonsAfterSelection = cardButtons();
    const QString firstMountPoint = first.mountPoint();
    dialogs.messages.clear();

    // A second card comes: the list shows it by itself, the first stays selected.
    UDisksLoopCard second(*daemons, QStringLiteral("second"));
    ASSERT_TRUE(second.failure().isEmpty()) << second.failure().toStdString();
    options.devices << second.device();
    ASSERT_TRUE(waitForList([&] { return rowOf(second.device()) >= 0; })) << shownDrives().join(u'|').toStdString();
    ASSERT_TRUE(second.format(QStringLiteral("SECOND")) && second.mount()) << second.failure().toStdString();
    ASSERT_TRUE(waitForList([&] { return rowOf(second.mountPoint()) >= 0; })) << shownDrives().join(u'|').toStdString();
    const int firstRow = rowOf(firstMountPoint);
    ASSERT_GE(firstRow, 0);
    EXPECT_EQ(drives()->currentRow(), firstRow);
    EXPECT_TRUE(drives()->item(firstRow)->isSelected());
    EXPECT_EQ(cardLog(), logAfterSelection);
    EXPECT_EQ(cardButtons(), buttonsAfterSelection);

    // The selected card is ejected (unmounted, then taken out): its entry leaves
    // the list and it is deselected with a line.
    ASSERT_TRUE(first.unmount()) << first.failure().toStdString();
    ASSERT_TRUE(waitForList([&] { return rowOf(firstMountPoint) < 0; })) << shownDrives().join(u'|').toStdString();
    EXPECT_TRUE(drives()->selectedItems().isEmpty());
    EXPECT_EQ(cardLog().constLast(), QStringLiteral("Карта <") + firstText + QStringLiteral("> извлечена, выбор снят"));
    EXPECT_EQ(cardButtons(), QList<bool>({false, false, false, false}));
    ASSERT_TRUE(first.remove()) << first.failure().toStdString();
    ASSERT_TRUE(waitForList([&] { return rowOf(first.device()) < 0; })) << shownDrives().join(u'|').toStdString();
    EXPECT_TRUE(drives()->selectedItems().isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
} // namespace th::test
