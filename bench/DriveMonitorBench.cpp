// Time from a card's appearance to the drive list's update, against a private
// UDisks2 (the tests' fixture daemons, as root): a loop device set up through
// Manager.LoopSetup, the drive monitor's signal, and the list read again
// showing the new card. Taking the card out again is not timed. The reference
// is one read of the list on its own (GetManagedObjects and the entries).
#include "BenchSupport.h"

#include "platform/CardAccess.h"
#include "platform/DriveMonitor.h"
#include "platform/SystemBus.h"
#include "platform/UDisksClient.h"
#include "platform/UDisksNames.h"
#include "support/SignalCounter.h"
#include "support/UDisksDaemons.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <memory>

namespace {

constexpr qint64 kImageBytes = qint64(16) << 20;
constexpr int kSignalWaitMs = 10'000;

bool listShows(const QString &device)
{
    for (const th::DriveEntry &entry : th::card_access::driveList().entries({device}, {})) {
        if (entry.device == device)
            return true;
    }
    return false;
}

// Reads the list again at every signal until it shows (or no longer shows) the card.
bool waitForList(th::test::SignalCounter &reports, const QString &device, bool shown)
{
    const QDeadlineTimer deadline(kSignalWaitMs);
    while (!deadline.hasExpired()) {
        if (!reports.wait(int(deadline.remainingTime())))
            return false;
        reports.clear();
        if (listShows(device) == shown)
            return true;
    }
    return false;
}

bool takeOut(const QString &device)
{
    const th::UDisksClient udisks(th::systemBus());
    const th::UDisksObjects objects = udisks.objects();
    const th::UDisksBlock *block = objects.blockNamedBy(device);
    return block
           && !th::UDisksFailure::of(
               udisks.call(block->objectPath, th::udisks::kLoopInterface, QStringLiteral("Delete"), {QVariantMap()}));
}

// The daemons and a card image, made once for both benchmarks.
struct Machine
{
    th::test::UDisksDaemons daemons;
    QString image = QDir(daemons.folder()).filePath(QStringLiteral("card.img"));

    bool ready(benchmark::State &state)
    {
        if (!daemons.skipReason().isEmpty()) {
            state.SkipWithError(daemons.skipReason().toUtf8().constData());
            return false;
        }
        QFile file(image);
        if (!file.exists() && !(file.open(QIODevice::WriteOnly) && file.resize(kImageBytes))) {
            state.SkipWithError("cannot make the card image");
            return false;
        }
        return true;
    }
};

// Made in main() while the application object lives: the daemons are stopped before it goes.
std::unique_ptr<Machine> theMachine;

Machine &machine()
{
    return *theMachine;
}

void BM_CardAppearanceToListUpdate(benchmark::State &state)
{
    if (!machine().ready(state))
        return;
    th::DriveMonitor monitor;
    th::test::SignalCounter reports(&monitor, &th::DriveMonitor::drivesChanged);
    for (auto _ : state) {
        reports.clear();
        const auto start = bench::Clock::now();
        const QString device = machine().daemons.loopSetup(machine().image);
        if (device.isEmpty() || !waitForList(reports, device, true)) {
            state.SkipWithError("the card did not appear in the list");
            return;
        }
        state.SetIterationTime(bench::secondsSince(start));
        if (!takeOut(device) || !waitForList(reports, device, false)) {
            state.SkipWithError("the card did not leave the list");
            return;
        }
    }
}

void BM_ListReadAlone(benchmark::State &state)
{
    if (!machine().ready(state))
        return;
    for (auto _ : state) {
        const auto start = bench::Clock::now();
        benchmark::DoNotOptimize(th::card_access::driveList().entries({}, {}));
        state.SetIterationTime(bench::secondsSince(start));
    }
}

} // namespace

BENCHMARK(BM_CardAppearanceToListUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ListReadAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    theMachine = std::make_unique<Machine>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theMachine.reset();
    return 0;
}
