// A year of readings (525,600 minutes in 12 blocks) moved from a simulated
// card data file into a new database file: the block walk, registration,
// the record streams, growth, slots, transfer copies and the recorded flags,
// against a plain sequential write (flushed) and read of as many bytes as the
// records take. Both are timed in every iteration, so the ratio compares runs
// under the same machine load; "ratio" is transfer time over reference time
// (aim: 3 or less).
#include "card/BlockWalk.h"
#include "card/CardSimulator.h"
#include "common/Clock.h"
#include "common/UserDialogs.h"
#include "database/MinuteRecord.h"
#include "database/RegistrationAsker.h"
#include "database/Transfer.h"
#include "database/TransferProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

using bench::Clock;
using bench::secondsSince;
using bench::writeAndReadSequentially;

constexpr int kDays = 365;
constexpr int kBlocks = 12;
constexpr int kMinutesPerYear = kDays * th::kMinutesPerDay;

class YesDialogs : public th::UserDialogs
{
public:
    void error(const QString &) override { std::abort(); }
    void warning(const QString &) override {}
    void information(const QString &) override {}
    bool confirm(const QString &, th::ConfirmButtons, th::MessageIcon) override { return true; }
};

class AcceptingRegistration : public th::RegistrationAsker
{
public:
    std::optional<th::NewInstrumentEntry> askNewInstrument(const QString &) override
    {
        return th::NewInstrumentEntry{QStringLiteral("Склад"), QStringLiteral("ООО"), QStringLiteral("Иванов")};
    }
};

class SilentProgress : public th::TransferProgress
{
public:
    void addLine(const QString &) override {}
};

void putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

double transferCard(const QString &cardFile, const QString &dataFolder)
{
    YesDialogs dialogs;
    AcceptingRegistration registration;
    SilentProgress progress;
    const th::SystemClock clock;
    const auto start = Clock::now();
    th::Transfer transfer(dialogs, registration, progress, clock);
    transfer.setCardFile(cardFile);
    transfer.setDataFolder(dataFolder);
    const int count = transfer.transferNewBlocks(th::transferBlocksOf(th::walkBlocks(cardFile)));
    const double seconds = secondsSince(start);
    if (count != kBlocks)
        std::abort();
    return seconds;
}

void BM_YearOfCardBlocksIntoNewFile(benchmark::State &state)
{
    QTemporaryDir dir;
    th::SimulationOptions options;
    options.startDate = QDate(2024, 1, 1);
    options.days = kDays;
    options.minutesPerBlock = kMinutesPerYear / kBlocks;
    const th::SimulatedCard card = th::CardSimulator(options).build();
    const QString cardFile = dir.filePath(QStringLiteral("TH_Data.bin"));
    const QString dataFolder = dir.filePath(QStringLiteral("Data"));
    QDir().mkpath(dataFolder);
    const QString dbFile = dataFolder + QStringLiteral("/") + options.instrumentNumber + QStringLiteral(".THD");
    const QByteArray sameBytes(static_cast<qsizetype>(kMinutesPerYear) * th::MinuteRecord::kSize, '\x5A');
    const QString referencePath = dir.filePath(QStringLiteral("reference.bin"));

    double transferSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        putFile(cardFile, card.bytes); // every block new again
        QFile::remove(dbFile);
        const double reference = writeAndReadSequentially(referencePath, sameBytes);
        const double transfer = transferCard(cardFile, dataFolder);
        state.SetIterationTime(transfer);
        transferSeconds += transfer;
        referenceSeconds += reference;
    }
    state.SetBytesProcessed(state.iterations() * sameBytes.size());
    state.counters["reference_ms"] = referenceSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = transferSeconds / referenceSeconds;
}

BENCHMARK(BM_YearOfCardBlocksIntoNewFile)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
