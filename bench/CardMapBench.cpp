// The card map of a card data file with 5,000 blocks of 60 readings, and of
// one with 131,072 blocks of a header sector each: the model alone, and the
// model put into the window's tree. Each is timed against a sequential read of
// the same file in the same iteration; the "ratio" counter is map time over
// reference time.
#include "card/CardFileBuilder.h"
#include "card/CardMap.h"
#include "card/CardWord.h"
#include "card/DescriptorText.h"
#include "card/ui/CardMapModel.h"
#include "common/TimeBase.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using bench::Clock;
using bench::secondsSince;

// Blocks and readings per block of the two cards.
constexpr int kBlocks = 5000;
constexpr int kWordsPerBlock = 60;
constexpr int kSmallBlocks = 131'072;
constexpr qint64 kReadChunk = qint64{32} * 1024;

// Blocks of two instruments, half of them recorded.
QByteArray cardBytes(int blocks, int wordsPerBlock)
{
    th::CardFileBuilder builder;
    const th::DeviceMinute first = th::date2min(th::toDateTime(QDate(2024, 1, 1)));
    const QList<th::Word48> words(wordsPerBlock, th::encodeMeasurement({456, 215, 523, 198, true}));
    for (int i = 0; i < blocks; ++i) {
        th::BlockHeader h = th::blockHeaderFor(wordsPerBlock);
        h.recordedFlag = static_cast<std::uint8_t>(i % 2);
        h.instrument.numberField =
            th::encodeNumberField(i % 3 ? QStringLiteral("TH-01_____001234") : QStringLiteral("TH-02_____005678"));
        h.instrument.productionDate = th::encodeBcdDate(QDate(2023, 5, 1));
        const th::DeviceMinute start = first + th::DeviceMinute(i) * th::DeviceMinute(wordsPerBlock);
        const th::DeviceMinute end = start + th::DeviceMinute(std::max(wordsPerBlock - 1, 0));
        h.startTime = th::encodeServiceWord(th::serviceWordAt(th::kTimeSettingWord, start, 0, false));
        h.endTime = th::encodeServiceWord(th::serviceWordAt(th::kTimeSettingWord, end, 0, false));
        builder.appendBlock(h, words);
    }
    return builder.bytes();
}

double readSequentially(const QString &path)
{
    const auto start = Clock::now();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    QByteArray chunk(kReadChunk, Qt::Uninitialized);
    while (file.read(chunk.data(), kReadChunk) > 0)
        benchmark::DoNotOptimize(chunk.data());
    return secondsSince(start);
}

th::CardMap buildMap(const QString &path)
{
    return th::buildCardMap(path, {4128, 6176, 0},
                            [](const QString &number) { return number.startsWith(QLatin1String("TH-01")); });
}

int blocksOf(const benchmark::State &state)
{
    return int(state.range(0));
}

int wordsOf(const benchmark::State &state)
{
    return state.range(0) == kBlocks ? kWordsPerBlock : 0;
}

template <class Work>
void timeAgainstReference(benchmark::State &state, Work work)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TH_Data.bin"));
    QFile file(path);
    const QByteArray bytes = cardBytes(blocksOf(state), wordsOf(state));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    double workSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        referenceSeconds += readSequentially(path);
        const auto start = Clock::now();
        work(path);
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        workSeconds += seconds;
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["reference_ms"] = referenceSeconds * 1000 / double(state.iterations());
    state.counters["ratio"] = workSeconds / referenceSeconds;
}

void BM_CardMapModel(benchmark::State &state)
{
    timeAgainstReference(state, [&state](const QString &path) {
        const th::CardMap map = buildMap(path);
        if (map.blockCount() != blocksOf(state))
            std::abort();
        // Every node with its children, as the tree and the command line take them.
        for (qsizetype k = 0; k < map.nodeCount(); ++k)
            benchmark::DoNotOptimize(map.node(k));
    });
}

void BM_CardMapModelAndTree(benchmark::State &state)
{
    QTreeView tree;
    th::CardMapModel model;
    tree.setModel(&model);
    tree.setUniformRowHeights(true);
    tree.resize(320, 600);
    timeAgainstReference(state, [&tree, &model, &state](const QString &path) {
        model.setMap(buildMap(path));
        // The tree lays out and paints the rows it shows.
        tree.grab();
        if (model.rowCount() != blocksOf(state) + 1)
            std::abort();
    });
}

BENCHMARK(BM_CardMapModel)->Arg(kBlocks)->Arg(kSmallBlocks)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CardMapModelAndTree)
    ->Arg(kBlocks)
    ->Arg(kSmallBlocks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
