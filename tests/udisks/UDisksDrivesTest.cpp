// The drive list and its monitor against a real udisksd (the fixture's own
// daemons), with loop devices from Manager.LoopSetup standing in for cards.
#include "UDisksLoopCard.h"
#include "card/CardMapFixture.h"
#include "card/MarkerSector.h"
#include "card/SelectionAfterRefresh.h"
#include "platform/CardAccess.h"
#include "platform/DriveMonitor.h"
#include "support/ProgramRun.h"
#include "support/SignalCounter.h"

#include <QDeadlineTimer>

#include <functional>

#include <gtest/gtest.h>

namespace th {
namespace {

using test::UDisksLoopCard;

using UDisksDriveList = test::UDisksTest;
using UDisksDriveMonitor = test::UDisksTest;

constexpr int kSignalWaitMs = 10'000;
constexpr qint64 kPieceBytes = qint64(MarkerSector::kSectorsPerPiece) * kSectorSize;

TEST_F(UDisksDriveList, TwoLoopCardsShowTheSameLinesAsTheDirectList)
{
    ASSERT_EQ(card_access::current(), card_access::Path::UDisks2);
    UDisksLoopCard &prepared = *loopCard;
    UDisksLoopCard blank(*daemons, QStringLiteral("blank"));
    ASSERT_TRUE(blank.failure().isEmpty()) << blank.failure().toStdString();
    ASSERT_TRUE(prepared.format(QStringLiteral("CARDA")) && prepared.mount()) << prepared.failure().toStdString();
    ASSERT_TRUE(blank.format(QStringLiteral("CARDB")) && blank.mount()) << blank.failure().toStdString();
    ASSERT_TRUE(prepared.initialise(test::CardMapFixture::threeBlocks().bytes(kPieceBytes)))
        << prepared.failure().toStdString();

    // Loop devices are no removable drives: listed once named, as on the direct path.
    const QStringList named{prepared.device(), blank.device()};
    const QList<DriveEntry> entries = card_access::driveList().entries(named, {});
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].root, prepared.mountPoint());
    EXPECT_EQ(entries[1].root, blank.mountPoint());
    EXPECT_TRUE(prepared.mountPoint().startsWith(QStringLiteral("/media/root/CARDA")));
    QStringList udisksLines;
    QStringList directLines;
    for (const DriveEntry &entry : entries)
        udisksLines << entry.text();
    for (const DriveEntry &entry : DriveList().entries(named, {}))
        directLines << entry.text();
    EXPECT_EQ(udisksLines.join(u'\n').toStdString(), directLines.join(u'\n').toStdString());
    EXPECT_TRUE(card_access::driveList().entries({}, {}).isEmpty());

    const QProcessEnvironment env = daemons->environment();
    const test::ProgramRun drives =
        test::runThservice({QStringLiteral("--device"), prepared.device(), QStringLiteral("--device"), blank.device(),
                            QStringLiteral("drives")},
                           env);
    EXPECT_EQ(drives.code, 0) << drives.err.toStdString();
    EXPECT_EQ(drives.out.join(u'\n').toStdString(), udisksLines.join(u'\n').toStdString());

    const test::ProgramRun initialised = test::runThservice({QStringLiteral("card-info"), prepared.mountPoint()}, env);
    EXPECT_EQ(initialised.code, 0) << initialised.err.toStdString();
    EXPECT_EQ(initialised.out.value(0), QStringLiteral("Выбрано <") + udisksLines[0] + u'>');
    EXPECT_EQ(initialised.out.value(3), QStringLiteral("Занято секторов - 7"));

    const test::ProgramRun notInitialised = test::runThservice({QStringLiteral("card-info"), blank.device()}, env);
    EXPECT_EQ(notInitialised.code, 3);
    EXPECT_EQ(notInitialised.out, QStringList({QStringLiteral("Выбрано <") + udisksLines[1] + u'>',
                                               QStringLiteral("SD карта не инициализирована")}));
}

// What the card tab's list would show, read again at each signal of the monitor.
struct WatchedList
{
    QStringList named;
    std::optional<DriveEntry> selected;
    QStringList memo;
    QList<DriveEntry> entries;

    // Waits for signals until the list read after one of them shows what the
    // test waits for, keeping the selection as the window would.
    bool waitFor(test::SignalCounter &reports, const std::function<bool()> &shows)
    {
        const QDeadlineTimer deadline(kSignalWaitMs);
        while (!deadline.hasExpired()) {
            if (!reports.wait(int(deadline.remainingTime())))
                return false;
            reports.clear();
            entries = card_access::driveList().entries(named, {});
            const SelectionAfterRefresh after = followSelection(entries, selected);
            if (after.memoLine)
                memo << *after.memoLine;
            selected = after.row >= 0 ? std::optional(entries[after.row]) : std::nullopt;
            if (shows())
                return true;
        }
        return false;
    }
    std::optional<DriveEntry> entryOf(const QString &device) const
    {
        for (const DriveEntry &entry : entries) {
            if (entry.device == device)
                return entry;
        }
        return std::nullopt;
    }
};

TEST_F(UDisksDriveMonitor, CardAppearingMountedAndTakenOutChangesTheListWithoutAClick)
{
    DriveMonitor monitor;
    ASSERT_TRUE(monitor.isWatching());
    test::SignalCounter reports(&monitor, &DriveMonitor::drivesChanged);

    // A new card (named, as loop devices must be) appears in the list.
    UDisksLoopCard card(*daemons, QStringLiteral("new"));
    ASSERT_TRUE(card.failure().isEmpty()) << card.failure().toStdString();
    WatchedList list{{card.device()}, {}, {}, {}};
    ASSERT_TRUE(list.waitFor(reports, [&] { return list.entryOf(card.device()).has_value(); }));
    EXPECT_EQ(list.entryOf(card.device())->kind, DriveEntry::Kind::Device);

    // Mounted, it shows its volume; it is selected.
    ASSERT_TRUE(card.format(QStringLiteral("CARD")) && card.mount()) << card.failure().toStdString();
    ASSERT_TRUE(list.waitFor(reports, [&] {
        const auto entry = list.entryOf(card.device());
        return entry && entry->kind == DriveEntry::Kind::Volume && entry->root == card.mountPoint();
    }));
    list.selected = list.entryOf(card.device());
    const QString mountedText = list.selected->text();

    // Another card comes and goes: the selection stays, without a line.
    UDisksLoopCard other(*daemons, QStringLiteral("other"));
    ASSERT_TRUE(other.failure().isEmpty()) << other.failure().toStdString();
    list.named << other.device();
    ASSERT_TRUE(list.waitFor(reports, [&] { return list.entryOf(other.device()).has_value(); }));
    ASSERT_TRUE(other.remove()) << other.failure().toStdString();
    ASSERT_TRUE(list.waitFor(reports, [&] { return !list.entryOf(other.device()); }));
    ASSERT_TRUE(list.selected);
    EXPECT_EQ(list.selected->root, card.mountPoint());
    EXPECT_TRUE(list.memo.isEmpty());

    // Unmounted, the volume is gone: the card is deselected with a line.
    ASSERT_TRUE(card.unmount()) << card.failure().toStdString();
    ASSERT_TRUE(list.waitFor(reports, [&] {
        const auto entry = list.entryOf(card.device());
        return entry && entry->kind == DriveEntry::Kind::Device;
    }));
    EXPECT_FALSE(list.selected);
    EXPECT_EQ(list.memo,
              QStringList(QStringLiteral("Карта <") + mountedText + QStringLiteral("> извлечена, выбор снят")));

    // Taken out, it leaves the list.
    ASSERT_TRUE(card.remove()) << card.failure().toStdString();
    ASSERT_TRUE(list.waitFor(reports, [&] { return !list.entryOf(card.device()); }));
}

} // namespace
} // namespace th
