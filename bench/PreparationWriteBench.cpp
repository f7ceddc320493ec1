// Card preparation on a real exFAT card (an image on a loop device, mounted
// with exfat-fuse). First the card data file alone against "dd bs=1M
// conv=fsync" writing the same number of bytes to the same volume. Both run in every iteration, so the
// ratio compares them under the same machine load; the "ratio" counter is
// dd time over preparation time (aim: 0.9 or more). Needs root.
#include "card/CardDataFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <utility>

#include <unistd.h>

namespace {

using bench::Clock;
using bench::secondsSince;

constexpr qint64 kImageBytes = qint64(400) << 20;
constexpr int kPieces = 256;

QString tool(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty()
               ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
               : found;
}

bool run(const QString &name, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool(name), arguments);
    if (!process.waitForStarted() || !process.waitForFinished(-1))
        return false;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The card: set up once, torn down at the end of the program.
class LoopCard
{
public:
    LoopCard()
    {
        if (::geteuid() != 0) {
            error = "needs root for a loop device";
            return;
        }
        QFile image(dir.filePath(QStringLiteral("card.img")));
        if (!QDir(dir.path()).mkdir(QStringLiteral("mnt")) || !image.open(QIODevice::WriteOnly)
            || !image.resize(kImageBytes)) {
            error = "cannot create the card image";
            return;
        }
        image.close();
        if (!run(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image.fileName()},
                 &device)) {
            error = "losetup failed";
            return;
        }
        if (!run(QStringLiteral("mkfs.exfat"), {QStringLiteral("-L"), QStringLiteral("TornvelSD"), device})
            || !run(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("exfat-fuse"), device, mountPoint()})) {
            error = "mkfs.exfat or the exfat-fuse mount failed";
            return;
        }
        mounted = true;
    }
    ~LoopCard()
    {
        for (int attempt = 0; mounted && attempt < 20; ++attempt) {
            mounted = !run(QStringLiteral("umount"), {mountPoint()});
            if (mounted)
                QThread::msleep(100);
        }
        if (!device.isEmpty())
            run(QStringLiteral("losetup"), {QStringLiteral("-d"), device});
    }

    QString mountPoint() const { return dir.filePath(QStringLiteral("mnt")); }

    QTemporaryDir dir;
    QString device;
    bool mounted = false;
    const char *error = nullptr;
};

// Runs ours and the reference, the order alternating from call to call, so
// neither side always meets the other's leftovers; gives both times.
template <typename Ours, typename Reference>
std::pair<double, double> runInTurn(bool &referenceFirst, Ours ours, Reference reference)
{
    const double before = referenceFirst ? reference() : 0.0;
    const double mine = ours();
    const double after = referenceFirst ? before : reference();
    referenceFirst = !referenceFirst;
    return {mine, after};
}

void BM_PreparationWriteAgainstDd(benchmark::State &state)
{
    static LoopCard card;
    if (card.error) {
        state.SkipWithError(card.error);
        return;
    }
    const QString dataFile = QDir(card.mountPoint()).filePath(QStringLiteral("TH_Data.bin"));
    const QString ddFile = QDir(card.mountPoint()).filePath(QStringLiteral("dd.bin"));
    double preparationSeconds = 0;
    double ddSeconds = 0;
    const auto writeDataFile = [&] {
        const auto start = Clock::now();
        {
            th::CardDataFileWriter writer(dataFile);
            for (int piece = 0; piece < kPieces; ++piece)
                writer.writePiece();
            writer.finish();
        }
        const double seconds = secondsSince(start);
        QFile::remove(dataFile);
        return seconds;
    };
    const auto runDd = [&] {
        const auto start = Clock::now();
        const bool done = run(QStringLiteral("dd"),
                              {QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + ddFile, QStringLiteral("bs=1M"),
                               QStringLiteral("count=%1").arg(kPieces), QStringLiteral("conv=fsync")});
        const double seconds = secondsSince(start);
        QFile::remove(ddFile);
        return done ? seconds : -1.0;
    };
    bool ddFirst = false;
    for (auto _ : state) {
        const auto [ours, reference] = runInTurn(ddFirst, writeDataFile, runDd);
        if (reference < 0) {
            state.SkipWithError("dd failed");
            return;
        }
        state.SetIterationTime(ours);
        preparationSeconds += ours;
        ddSeconds += reference;
    }
    const double bytes = double(kPieces) * th::CardDataFileWriter::kPieceBytes * double(state.iterations());
    state.counters["MiB_per_s"] = bytes / preparationSeconds / double(1 << 20);
    state.counters["dd_MiB_per_s"] = bytes / ddSeconds / double(1 << 20);
    state.counters["ratio"] = ddSeconds / preparationSeconds;
}

// The whole preparation as the command runs it (unmount, format, mount, the
// data file over half the free space, the marker) against the standard tools
// doing the same on the same device: umount, mkfs.exfat, mount and dd of a
// file of the same size. "ratio" is the tools' time over the preparation's
// (aim: 0.95 or more).
void BM_PreparationAgainstTools(benchmark::State &state)
{
    static LoopCard card;
    if (card.error) {
        state.SkipWithError(card.error);
        return;
    }
    const QString settings = QDir(card.dir.path()).filePath(QStringLiteral("thservice.ini"));
    const QString dataFile = QDir(card.mountPoint()).filePath(QStringLiteral("TH_Data.bin"));
    qint64 dataFileBytes = 0;
    const auto prepare = [&] {
        const auto start = Clock::now();
        const bool done = run(QStringLiteral(THSERVICE_EXE),
                              {QStringLiteral("--settings"), settings, QStringLiteral("--device"), card.device,
                               QStringLiteral("prepare"), card.device, QStringLiteral("--percent"),
                               QStringLiteral("50"), QStringLiteral("--yes")});
        const double seconds = secondsSince(start);
        dataFileBytes = QFileInfo(dataFile).size();
        return done ? seconds : -1.0;
    };
    const auto tools = [&] {
        const auto start = Clock::now();
        const bool done =
            run(QStringLiteral("umount"), {card.mountPoint()})
            && run(QStringLiteral("mkfs.exfat"), {QStringLiteral("-L"), QStringLiteral("TornvelSD"), card.device})
            && run(QStringLiteral("mount"),
                   {QStringLiteral("-t"), QStringLiteral("exfat-fuse"), card.device, card.mountPoint()})
            && run(QStringLiteral("dd"),
                   {QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + dataFile, QStringLiteral("bs=1M"),
                    QStringLiteral("count=%1").arg(dataFileBytes >> 20), QStringLiteral("conv=fsync")});
        return done ? secondsSince(start) : -1.0;
    };
    if (prepare() < 0) { // the size of the data file, for dd
        state.SkipWithError("the preparation failed");
        return;
    }
    double preparationSeconds = 0;
    double toolSeconds = 0;
    bool toolsFirst = false;
    for (auto _ : state) {
        const auto [ours, reference] = runInTurn(toolsFirst, prepare, tools);
        if (ours < 0 || reference < 0) {
            state.SkipWithError("the preparation or a tool failed");
            return;
        }
        state.SetIterationTime(ours);
        preparationSeconds += ours;
        toolSeconds += reference;
    }
    state.counters["tools_ms"] = toolSeconds * 1000 / double(state.iterations());
    state.counters["ratio"] = toolSeconds / preparationSeconds;
}

BENCHMARK(BM_PreparationWriteAgainstDd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_PreparationAgainstTools)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

BENCHMARK_MAIN();
