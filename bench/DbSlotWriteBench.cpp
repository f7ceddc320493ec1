// A year of minute readings written into a new database file through the
// slot writer, against a plain sequential write (flushed) and read of the
// same number of bytes. Both are timed in every iteration, so the ratio
// compares runs under the same machine load; the "ratio" counter is slot
// writer time over reference time (aim: 3 or less).
#include "common/TimeBase.h"
#include "database/DbFile.h"
#include "database/DbHeaderText.h"
#include "database/MinuteRecord.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::Clock;
using bench::secondsSince;
using bench::writeAndReadSequentially;

constexpr int kMinutesPerYear = 525'600;
constexpr int kRuns = 12;
constexpr int kRunLength = kMinutesPerYear / kRuns;
constexpr th::DeviceMinute kGapBetweenRuns = 60; // the card was read once a month

th::DeviceMinute productionMinute()
{
    return th::date2min(th::toDateTime(QDate(2024, 1, 1)));
}

std::vector<th::MinuteRecord> yearOfReadings()
{
    std::vector<th::MinuteRecord> records;
    records.reserve(kMinutesPerYear);
    th::DeviceMinute minute = productionMinute();
    for (int run = 0; run < kRuns; ++run) {
        for (int i = 0; i < kRunLength; ++i, ++minute) {
            th::MinuteRecord r;
            r.minute = minute;
            r.rangeWord = 0x2416;
            r.Rh_ext = static_cast<std::int16_t>(450 + i % 100);
            r.T_ext = static_cast<std::int16_t>(200 + i % 50);
            r.Rh_int = static_cast<std::int16_t>(400 + i % 100);
            r.T_Int = static_cast<std::int16_t>(220 + i % 50);
            r.rangeChecking = 1;
            records.push_back(r);
        }
        minute += kGapBetweenRuns;
    }
    return records;
}

// The slot writer's way: create the file, grow it, write the slots.
double writeThroughSlotWriter(const QString &path, const std::vector<th::MinuteRecord> &records)
{
    QFile::remove(path);
    const auto start = Clock::now();
    const th::DbFile file(path);
    file.create({th::DbHeaderText::compose(th::DbHeaderText::linesOf({QStringLiteral("TH-01_____001234"),
                                                                      QStringLiteral("01/01/2024"),
                                                                      QStringLiteral("Склад"),
                                                                      QStringLiteral("ООО"),
                                                                      QStringLiteral("Иванов"),
                                                                      {},
                                                                      {},
                                                                      {},
                                                                      {}})),
                 productionMinute(), 0.0});
    const th::DeviceMinute maxMinute = records.back().minute;
    file.grow(maxMinute);
    file.writeSlots(records, maxMinute);
    return secondsSince(start);
}

void BM_YearOfReadingsIntoNewFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const auto records = yearOfReadings();
    const QByteArray sameBytes = th::MinuteRecord::encodeAll(records);
    const QString dbPath = dir.filePath(QStringLiteral("TH-01_____001234.THD"));
    const QString referencePath = dir.filePath(QStringLiteral("reference.bin"));
    double slotSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        const double reference = writeAndReadSequentially(referencePath, sameBytes);
        const double slotTime = writeThroughSlotWriter(dbPath, records);
        state.SetIterationTime(slotTime);
        slotSeconds += slotTime;
        referenceSeconds += reference;
    }
    state.SetBytesProcessed(state.iterations() * sameBytes.size());
    state.counters["reference_ms"] = referenceSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = slotSeconds / referenceSeconds;
}

BENCHMARK(BM_YearOfReadingsIntoNewFile)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
