// Reports from a year-long database file: a 70-day logbook (five documents)
// and a 14-day graph, each against a plain sequential read of the same
// records. Both are timed in every iteration; "ratio" is report time over
// reference time, so it compares runs under the same machine load.
#include "common/Clock.h"
#include "common/TimeBase.h"
#include "common/UserDialogs.h"
#include "reports/FinishReport.h"
#include "reports/Graphs.h"
#include "reports/Logbook.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "YearFile.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using SteadyClock = bench::Clock;
using bench::QuietDialogs;
using bench::secondsSince;

const QDate kProductionDay(2024, 1, 1);
const QDate kPeriodStart(2024, 6, 1);

template <typename Report>
void runReport(benchmark::State &state, int days, Report report)
{
    QTemporaryDir dir;
    const QString path = bench::writeYearFile(dir.path(), kProductionDay);
    QuietDialogs dialogs;
    const th::SystemClock clock;
    th::ReportRequest request = th::instrumentRequest(path);
    request.pdfDir = dir.path();
    double reportSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        referenceSeconds += bench::readDaysSequentially(path, kProductionDay, kPeriodStart, days);
        QStringList files;
        th::ReportOutput output{files, nullptr, QString()};
        const auto start = SteadyClock::now();
        report(request, th::ReportServices{dialogs, clock, output});
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        reportSeconds += seconds;
        for (const QString &f : files)
            QFile::remove(f);
    }
    state.counters["reference_ms"] = referenceSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = reportSeconds / referenceSeconds;
}

void BM_Logbook70Days(benchmark::State &state)
{
    runReport(state, 70, [](const th::ReportRequest &request, th::ReportServices services) {
        int page = 1;
        th::Logbook(request, services, page).buildLongMeansTable(kPeriodStart, kPeriodStart.addDays(69));
    });
}

void BM_Graph14Days(benchmark::State &state)
{
    runReport(state, 14, [](const th::ReportRequest &request, th::ReportServices services) {
        th::Graphs(request, services).BuildGraphForDates(kPeriodStart, kPeriodStart.addDays(14));
    });
}

BENCHMARK(BM_Logbook70Days)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Graph14Days)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // Reports draw with fonts, which need a GUI application; no display is needed.
    return bench::runBenchmarks<QGuiApplication>(argc, argv);
}
