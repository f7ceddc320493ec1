// The export of a year of minute readings (525,600 rows) from one database
// file, as CSV and as an Excel workbook. Two references are timed in every
// iteration: reading the same records from the database file in one
// sequential read ("ratio"), and writing the bytes of the exported file in
// one go, flushed and read back ("write_ratio").
#include "analysis/ExportFile.h"

#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "YearFile.h"

#include <benchmark/benchmark.h>

namespace {

const QDate kFirstDay(2023, 1, 1);

void runExport(benchmark::State &state, th::ExportFormat format, const QString &fileName)
{
    QTemporaryDir dir;
    const QString dbFile = bench::writeYearFile(dir.path(), kFirstDay);
    const QString output = dir.filePath(fileName);
    const QString copy = dir.filePath(QStringLiteral("reference.bin"));
    const th::MinuteSpan year = th::MinuteSpan::ofDays(kFirstDay, kFirstDay.addDays(bench::kDaysPerYear - 1));
    double exportSeconds = 0;
    double readSeconds = 0;
    double writeSeconds = 0;
    qint64 rows = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        readSeconds += bench::readDaysSequentially(dbFile, kFirstDay, kFirstDay, bench::kDaysPerYear);
        QFile::remove(output);
        const auto start = bench::Clock::now();
        rows = th::exportToFile(dbFile, bench::kYearFileNumber, year, th::SensorChoice::Both, format, output);
        const double seconds = bench::secondsSince(start);
        state.SetIterationTime(seconds);
        exportSeconds += seconds;

        QFile exported(output);
        if (!exported.open(QIODevice::ReadOnly))
            std::abort();
        const QByteArray content = exported.readAll();
        bytes = content.size();
        writeSeconds += bench::writeAndReadSequentially(copy, content);
    }
    if (rows != qint64(bench::kDaysPerYear) * th::kMinutesPerDay)
        state.SkipWithError("the export did not write a row for every minute");
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["reference_ms"] = readSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = exportSeconds / readSeconds;
    state.counters["write_ratio"] = exportSeconds / writeSeconds;
}

void BM_CsvExportOfAYear(benchmark::State &state)
{
    runExport(state, th::ExportFormat::Csv, QStringLiteral("year.csv"));
}

void BM_XlsxExportOfAYear(benchmark::State &state)
{
    runExport(state, th::ExportFormat::Xlsx, QStringLiteral("year.xlsx"));
}

BENCHMARK(BM_CsvExportOfAYear)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_XlsxExportOfAYear)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
