// The detailed table of a day with a reading in every minute (1440 lines plus
// 00:00 of the next day), built from a database file, against reading the
// same records' bytes from the file in one go. Both are timed in every
// iteration; the "ratio" counter is table time over reference time.
#include "database/DbFile.h"
#include "database/DbFileLayout.h"
#include "database/DetailedTable.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "DayTableFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::Clock;
using bench::kDay;
using bench::kProductionDay;
using bench::kTableLines;
using bench::minuteOf;
using bench::secondsSince;

// The reference: the day's records read from the file in one read.
double readDayBytes(const QString &path, qint64 offset)
{
    const auto start = Clock::now();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QByteArray bytes(kTableLines * th::dbfile::kRecordSize, Qt::Uninitialized);
    if (fd < 0 || ::pread(fd, bytes.data(), static_cast<size_t>(bytes.size()), offset) != bytes.size())
        std::abort();
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
    return secondsSince(start);
}

void BM_DayTableOf1440Readings(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TH-01_____001234.THD"));
    bench::writeDayTableFile(path);
    const qint64 dayOffset = th::dbfile::slotOffset(minuteOf(kDay), minuteOf(kProductionDay));
    const th::DetailedTable table(path, false);
    double tableSeconds = 0;
    double referenceSeconds = 0;
    qsizetype lines = 0;
    for (auto _ : state) {
        referenceSeconds += readDayBytes(path, dayOffset);
        const auto start = Clock::now();
        lines = 0;
        table.buildTable(kDay, [&lines](const th::TableLines &batch) { lines += batch.size(); });
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        tableSeconds += seconds;
    }
    if (lines != kTableLines)
        state.SkipWithError("the table does not have 1441 lines");
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["reference_ms"] = referenceSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = tableSeconds / referenceSeconds;
}

BENCHMARK(BM_DayTableOf1440Readings)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
