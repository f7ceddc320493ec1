// Peak memory of whole thservice commands on large cards, read from the
// finished process's own accounting (wait4): the transfer of one block of 11
// years of readings (35 MiB), the transfer of a 1 GiB block, the card map
// of a 64 MiB card holding 131,072 one-sector blocks, and on a warehouse card
// of 5,000 daily blocks (50 instruments, 100 days, 7.2 million readings) its
// transfer, its map and a 70-day registration logbook of one of its instruments. Each run starts the
// real program on card files made here; "peak_MB" is its maximum resident
// memory and the time is its wall time ("floor_MB", this program's own
// resident memory when it starts the command, is the least peak_MB can show). The aims: under 100 MB for the
// transfers, the warehouse card's map and the logbook, under 300 MB for the map of one-sector blocks.
#include "card/BlockHeader.h"
#include "card/CardFileLayout.h"
#include "card/CardSimulator.h"
#include "card/CardWord.h"
#include "card/DataSector.h"
#include "card/FileHeader.h"
#include "common/TimeBase.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchCards.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using bench::Clock;
using bench::secondsSince;

constexpr int kElevenYears = 4018; // days from 2015-12-01 to 2026-12-15
constexpr qint64 kGiB = qint64(1) << 30;
constexpr int kMapBlocks = 131072;
constexpr int kWarehouseInstruments = 50;
constexpr int kWarehouseDays = 100;
const QDate kWarehouseLastDay(2026, 11, 30);
constexpr int kLogbookDays = 70;

struct CommandRun
{
    double seconds = 0;
    double peakMegabytes = 0;
};

// Resident memory of this process now, in MB: the floor of what a child
// started by fork reports (its memory starts as a copy of ours).
double ownResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// The program measured: this build's, or another build named by THSERVICE_EXE.
QByteArray programPath()
{
    const QByteArray other = qgetenv("THSERVICE_EXE");
    return other.isEmpty() ? QByteArrayLiteral(THSERVICE_EXE) : other;
}

// Runs thservice with the arguments, its output thrown away; aborts unless it
// exits with 0. Started by fork and exec, not vfork: a vforked child would
// report this process's peak memory as its own.
CommandRun runCommand(const QStringList &arguments)
{
    QList<QByteArray> storage{programPath()};
    for (const QString &a : arguments)
        storage << a.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        std::abort();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        std::abort();
    CommandRun run;
    run.seconds = secondsSince(start);
    run.peakMegabytes = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return run;
}

void writeAll(QFile &file, const QByteArray &bytes)
{
    if (file.write(bytes) != bytes.size())
        std::abort();
}

// One block of the simulator's readings over 11 years, ending before today.
void writeElevenYearBlock(const QString &path)
{
    th::SimulationOptions options;
    options.startDate = QDate(2015, 12, 1);
    options.days = kElevenYears;
    options.minutesPerBlock = kElevenYears * th::kMinutesPerDay;
    th::CardSimulator(options).writeFile(path);
}

// One block of 1 GiB full of readings; its clock goes back to the block's
// start every 11 years of readings, so every reading has a minute before today.
void writeGigabyteBlock(const QString &path)
{
    constexpr qint64 kDataSectors = kGiB / th::cardfile::kSectorSize;
    constexpr int kWordsPerSector = th::cardfile::kWordsPerSector;
    const th::DeviceMinute start = th::date2min(th::toDateTime(QDate(2015, 12, 1)));
    const qint64 cycle = qint64(kElevenYears) * th::kMinutesPerDay;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    writeAll(file, th::encodeFileHeader(static_cast<std::int32_t>(kDataSectors + 1)));
    th::BlockHeader header = th::blockHeaderFor(static_cast<int>(kDataSectors * kWordsPerSector));
    header.instrument.numberField = th::encodeNumberField(QStringLiteral("TH-01_____001234"));
    header.instrument.productionDate = th::encodeBcdDate(QDate(2015, 6, 1));
    header.startTime = th::encodeServiceWord(th::serviceWordAt(th::kTimeSettingWord, start, 0x3164, true));
    header.endTime = header.startTime;
    writeAll(file, th::encodeBlockHeader(header));
    const th::Word48 reading = th::encodeMeasurement({456, 215, 523, 198, true});
    QList<th::Word48> words;
    QByteArray run;
    qint64 word = 0;
    for (qint64 s = 0; s < kDataSectors; ++s) {
        words.clear();
        for (int k = 0; k < kWordsPerSector; ++k, ++word)
            words << (word % cycle == 0 ? header.startTime : reading);
        run += th::encodeDataSector(static_cast<std::uint16_t>(s), words);
        if (run.size() >= qsizetype{8} * 1024 * 1024) {
            writeAll(file, run);
            run.clear();
        }
    }
    writeAll(file, run);
}

// A 64 MiB card of one-sector blocks (header only), every third of another instrument.
void writeOneSectorBlocks(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    writeAll(file, th::encodeFileHeader(kMapBlocks));
    const th::DeviceMinute first = th::date2min(th::toDateTime(QDate(2024, 1, 1)));
    QByteArray run;
    for (int i = 0; i < kMapBlocks; ++i) {
        th::BlockHeader h = th::blockHeaderFor(0);
        h.recordedFlag = static_cast<std::uint8_t>(i % 2);
        h.instrument.numberField =
            th::encodeNumberField(i % 3 ? QStringLiteral("TH-01_____001234") : QStringLiteral("TH-02_____005678"));
        h.instrument.productionDate = th::encodeBcdDate(QDate(2023, 5, 1));
        h.startTime =
            th::encodeServiceWord(th::serviceWordAt(th::kTimeSettingWord, first + th::DeviceMinute(i), 0, false));
        h.endTime = h.startTime;
        run += th::encodeBlockHeader(h);
    }
    writeAll(file, run);
}

QStringList folderOptions(const QTemporaryDir &dir)
{
    return {QStringLiteral("--settings"), dir.filePath(QStringLiteral("thservice.ini")), QStringLiteral("--data"),
            dir.filePath(QStringLiteral("Data"))};
}

const QStringList kRegistration{QStringLiteral("--location"), QStringLiteral("Склад"),    QStringLiteral("--company"),
                                QStringLiteral("ООО"),        QStringLiteral("--person"), QStringLiteral("Иванов")};

// Times the command once per iteration; before each run prepare() puts the files in place.
template <typename Prepare>
void measure(benchmark::State &state, const QStringList &arguments, Prepare prepare)
{
    double peak = 0;
    double floor = 0;
    for (auto _ : state) {
        prepare();
        floor = std::max(floor, ownResidentMegabytes());
        const CommandRun run = runCommand(arguments);
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMegabytes);
    }
    state.counters["peak_MB"] = peak;
    state.counters["floor_MB"] = floor;
}

// A transfer of the card into a new database file, registering the instrument.
void measureTransfer(benchmark::State &state, void (*writeCard)(const QString &))
{
    QTemporaryDir dir;
    const QString card = dir.filePath(QStringLiteral("card"));
    QDir().mkpath(card);
    const QString cardFile = card + QStringLiteral("/TH_Data.bin");
    writeCard(cardFile);
    QFile source(cardFile);
    const QString pristine = dir.filePath(QStringLiteral("pristine.bin"));
    if (!source.copy(pristine))
        std::abort();
    const QString data = dir.filePath(QStringLiteral("Data"));
    measure(state, folderOptions(dir) + QStringList{QStringLiteral("transfer"), card} + kRegistration, [&] {
        QDir(data).removeRecursively();
        QFile::remove(cardFile);
        if (!QFile::copy(pristine, cardFile)) // every block new again
            std::abort();
    });
}

void BM_TransferElevenYearBlock(benchmark::State &state)
{
    measureTransfer(state, writeElevenYearBlock);
}

void BM_TransferGigabyteBlock(benchmark::State &state)
{
    measureTransfer(state, writeGigabyteBlock);
}

// The card map of the card that writeCard makes.
void measureMap(benchmark::State &state, void (*writeCard)(const QString &))
{
    QTemporaryDir dir;
    const QString card = dir.filePath(QStringLiteral("card"));
    QDir().mkpath(card);
    writeCard(card + QStringLiteral("/TH_Data.bin"));
    measure(state, folderOptions(dir) + QStringList{QStringLiteral("map"), card}, [] {});
}

void BM_MapOfOneSectorBlocks(benchmark::State &state)
{
    measureMap(state, writeOneSectorBlocks);
}

// The warehouse card, written once for the benchmarks that use it.
void writeWarehouseCard(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    writeAll(file, bench::warehouseCard(kWarehouseInstruments, kWarehouseDays, kWarehouseLastDay));
}

void BM_TransferWarehouseCard(benchmark::State &state)
{
    measureTransfer(state, writeWarehouseCard);
}

void BM_MapOfWarehouseCard(benchmark::State &state)
{
    measureMap(state, writeWarehouseCard);
}

// The logbook of the last 70 days of the warehouse card's first instrument,
// from the database file its transfer (not measured) made.
void BM_LogbookOfSeventyDays(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString card = dir.filePath(QStringLiteral("card"));
    QDir().mkpath(card);
    writeWarehouseCard(card + QStringLiteral("/TH_Data.bin"));
    runCommand(folderOptions(dir) + QStringList{QStringLiteral("transfer"), card} + kRegistration);
    const QString pdf = dir.filePath(QStringLiteral("pdf"));
    const QString dateFormat = QStringLiteral("yyyy-MM-dd");
    measure(state,
            folderOptions(dir)
                + QStringList{QStringLiteral("--pdf-dir"), pdf, QStringLiteral("logbook"),
                              bench::warehouseInstrument(0), QStringLiteral("--from"),
                              kWarehouseLastDay.addDays(1 - kLogbookDays).toString(dateFormat), QStringLiteral("--to"),
                              kWarehouseLastDay.toString(dateFormat)},
            [&] { QDir(pdf).removeRecursively(); });
}

BENCHMARK(BM_TransferElevenYearBlock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TransferGigabyteBlock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MapOfOneSectorBlocks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TransferWarehouseCard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MapOfWarehouseCard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LogbookOfSeventyDays)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
