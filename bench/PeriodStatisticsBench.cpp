// Statistics of a year of minute readings (525,600) from one database file,
// against reading the same records from the file in one sequential read.
// Both are timed in every iteration; "ratio" is statistics time over
// reference time, so it compares runs under the same machine load.
#include "analysis/PeriodStatistics.h"

#include <QTemporaryDir>

#include "BenchSupport.h"
#include "YearFile.h"

#include <benchmark/benchmark.h>

namespace {

const QDate kFirstDay(2023, 1, 1);

void BM_StatisticsOfAYear(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = bench::writeYearFile(dir.path(), kFirstDay);
    const th::MinuteSpan year = th::MinuteSpan::ofDays(kFirstDay, kFirstDay.addDays(bench::kDaysPerYear - 1));
    double statisticsSeconds = 0;
    double referenceSeconds = 0;
    qint64 readings = 0;
    for (auto _ : state) {
        referenceSeconds += bench::readDaysSequentially(path, kFirstDay, kFirstDay, bench::kDaysPerYear);
        const auto start = bench::Clock::now();
        const th::PeriodStatistics statistics = th::computeStatistics(path, th::SensorSide::Internal, year);
        const double seconds = bench::secondsSince(start);
        state.SetIterationTime(seconds);
        statisticsSeconds += seconds;
        readings = statistics.readings;
    }
    if (readings != qint64(bench::kDaysPerYear) * th::kMinutesPerDay)
        state.SkipWithError("the statistics did not find a reading in every minute");
    state.counters["readings"] = static_cast<double>(readings);
    state.counters["reference_ms"] = referenceSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = statisticsSeconds / referenceSeconds;
}

BENCHMARK(BM_StatisticsOfAYear)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
