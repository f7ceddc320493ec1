// The detailed table of a day with a reading in every minute (1440 lines plus
// 00:00 of the next day), built from a database file, against reading the
// same records' bytes from the file in one go. Both are timed in every
// iteration; the "ratio" counter is table time over reference time.
#include "common/TimeBase.h"
#include "database/DbFile.h"
#include "database/DbFileLayout.h"
#include "database/DbHeaderText.h"
#include "database/DetailedTable.h"
#include "database/MinuteRecord.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const QDate kProductionDay(2015, 1, 10);
const QDate kDay(2015, 1, 12);
constexpr int kReadings = 1440 + 60;
// Every minute of the day and 00:00 of the next one.
constexpr qsizetype kTableLines = 1441;

th::DeviceMinute minuteOf(const QDate &day)
{
    return th::date2min(th::toDateTime(day));
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A file with readings from 00:00 of the day to 01:00 of the next one,
// some of them out of range.
void writeFile(const QString &path)
{
    const th::DbFile file(path);
    file.create({th::DbHeaderText::compose(th::DbHeaderText::linesOf({QStringLiteral("TH-01_____001234"),
                                                                       QStringLiteral("10/01/2015"),
                                                                       QStringLiteral("Склад"),
                                                                       QStringLiteral("ООО"),
                                                                       QStringLiteral("Иванов"),
                                                                       {}, {}, {}, {}})),
                 minuteOf(kProductionDay), 0.0});
    std::vector<th::MinuteRecord> records;
    for (int i = 0; i < kReadings; ++i) {
        th::MinuteRecord r;
        r.minute = minuteOf(kDay) + static_cast<th::DeviceMinute>(i);
        r.rangeWord = 0x2424;
        r.Rh_ext = static_cast<std::int16_t>(420 + i % 100);
        r.T_ext = static_cast<std::int16_t>(180 + i % 80);
        r.Rh_int = static_cast<std::int16_t>(400 + i % 120);
        r.T_Int = static_cast<std::int16_t>(200 + i % 60);
        r.rangeChecking = 1;
        records.push_back(r);
    }
    file.writeSlots(records, records.back().minute);
}

// The reference: the day's records read from the file in one read.
double readDayBytes(const QString &path, qint64 offset)
{
    const auto start = Clock::now();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QByteArray bytes(kTableLines * th::dbfile::kRecordSize, Qt::Uninitialized);
    if (fd < 0 || ::pread(fd, bytes.data(), bytes.size(), offset) != bytes.size())
        std::abort();
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
    return secondsSince(start);
}

void BM_DayTableOf1440Readings(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TH-01_____001234.THD"));
    writeFile(path);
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
    state.counters["reference_ms"] = referenceSeconds * 1000 / state.iterations();
    state.counters["ratio"] = tableSeconds / referenceSeconds;
}

BENCHMARK(BM_DayTableOf1440Readings)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
