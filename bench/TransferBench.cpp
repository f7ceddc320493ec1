// Transfers timed against the physical limit of what they write.
//
// A year of readings (525,600 minutes in 12 blocks) moved from a simulated card
// data file into a new database file: registration, the block walk, the record
// streams, growth, slots, transfer copies, the recorded flags and every flush.
// The reference writes the same database file's final bytes into a new file in
// one sequential pass and flushes it once: every 4 KiB page that holds a byte
// other than zero, in offset order, each stretch of such pages in one write,
// the file then given its final size (the pages of zeros stay holes, as the
// transfer leaves them). Both are timed in every iteration, so the ratio
// compares runs under the same machine load; "ratio" is transfer time over
// reference time (aim: 1.5 or less).
//
// Cards of many instruments: daily blocks of 1, 10 or 50 instruments over 30
// days, the instruments taking turns, all moved into a new data folder.
// "ns_per_reading" should stay about the same from 1 to 50 instruments: the
// cost grows with the readings, not with instruments times blocks.
#include "card/BlockWalk.h"
#include "common/Clock.h"
#include "database/RegistrationAsker.h"
#include "database/Transfer.h"
#include "database/TransferProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchCards.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using bench::Clock;
using bench::secondsSince;

constexpr int kWarehouseDays = 30;
constexpr qint64 kPage = 4096;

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

// Moves every new block of the card into the data folder; the run's time.
double transferCard(const QString &cardFile, const QString &dataFolder, int expectedBlocks)
{
    bench::AbortingDialogs dialogs;
    AcceptingRegistration registration;
    SilentProgress progress;
    const th::SystemClock clock;
    const auto start = Clock::now();
    th::Transfer transfer(dialogs, registration, progress, clock);
    transfer.setCardFile(cardFile);
    transfer.setDataFolder(dataFolder);
    const int count = transfer.transferNewBlocks(th::transferBlocksOf(th::walkBlocks(cardFile)));
    const double seconds = secondsSince(start);
    if (count != expectedBlocks)
        std::abort();
    return seconds;
}

// A file's bytes as the reference writes them: its stretches of pages that
// hold data, and its size.
struct FileImage
{
    QByteArray bytes;
    std::vector<std::pair<qint64, qint64>> stretches; // offset, length
};

FileImage imageOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    FileImage image{file.readAll(), {}};
    const qint64 size = image.bytes.size();
    for (qint64 page = 0; page < size; page += kPage) {
        const qint64 length = std::min(kPage, size - page);
        const char *begin = image.bytes.constData() + page;
        if (std::all_of(begin, begin + length, [](char c) { return c == 0; }))
            continue;
        if (!image.stretches.empty() && image.stretches.back().first + image.stretches.back().second == page)
            image.stretches.back().second += length;
        else
            image.stretches.emplace_back(page, length);
    }
    return image;
}

// The reference: the image written into a new file in offset order, flushed once.
double writeSequentially(const QString &path, const FileImage &image)
{
    QFile::remove(path);
    const auto start = Clock::now();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        std::abort();
    for (const auto &[offset, length] : image.stretches) {
        if (::pwrite(fd, image.bytes.constData() + offset, static_cast<std::size_t>(length), offset) != length)
            std::abort();
    }
    if (::ftruncate(fd, image.bytes.size()) != 0 || ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
    return secondsSince(start);
}

void BM_YearOfCardBlocksIntoNewFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray card = bench::yearCard();
    const QString cardFile = dir.filePath(QStringLiteral("TH_Data.bin"));
    const QString dataFolder = dir.filePath(QStringLiteral("Data"));
    const QString referencePath = dir.filePath(QStringLiteral("reference.THD"));
    const auto freshRun = [&] {
        putFile(cardFile, card); // every block new again
        QDir(dataFolder).removeRecursively();
        QDir().mkpath(dataFolder);
        ::sync(); // neither side meets the other's unwritten pages
    };
    freshRun();
    transferCard(cardFile, dataFolder, bench::kYearBlocks);
    const FileImage image =
        imageOf(QDir(dataFolder).filePath(bench::yearOptions().instrumentNumber + QStringLiteral(".THD")));

    double transferSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        freshRun();
        const double reference = writeSequentially(referencePath, image);
        ::sync();
        const double transfer = transferCard(cardFile, dataFolder, bench::kYearBlocks);
        state.SetIterationTime(transfer);
        transferSeconds += transfer;
        referenceSeconds += reference;
    }
    qint64 dataBytes = 0;
    for (const auto &stretch : image.stretches)
        dataBytes += stretch.second;
    state.SetBytesProcessed(state.iterations() * dataBytes);
    state.counters["reference_ms"] = referenceSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = transferSeconds / referenceSeconds;
}

void BM_WarehouseCard(benchmark::State &state)
{
    const int instruments = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QByteArray card = bench::warehouseCard(instruments, kWarehouseDays);
    const QString cardFile = dir.filePath(QStringLiteral("TH_Data.bin"));
    const QString dataFolder = dir.filePath(QStringLiteral("Data"));
    const int blocks = instruments * kWarehouseDays;
    double seconds = 0;
    for (auto _ : state) {
        putFile(cardFile, card);
        QDir(dataFolder).removeRecursively();
        QDir().mkpath(dataFolder);
        ::sync();
        const double run = transferCard(cardFile, dataFolder, blocks);
        state.SetIterationTime(run);
        seconds += run;
    }
    const double readings = double(blocks) * th::kMinutesPerDay;
    state.counters["readings"] = readings;
    state.counters["ns_per_reading"] = seconds * 1e9 / (readings * double(state.iterations()));
}

BENCHMARK(BM_YearOfCardBlocksIntoNewFile)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WarehouseCard)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
