// Reports from a year-long database file: a 70-day logbook (five documents)
// and a 14-day graph, each against a plain sequential read of the same
// records. Both are timed in every iteration; "ratio" is report time over
// reference time, so it compares runs under the same machine load.
#include "common/Clock.h"
#include "common/TimeBase.h"
#include "common/UserDialogs.h"
#include "database/DbFile.h"
#include "database/DbHeaderText.h"
#include "database/MinuteRecord.h"
#include "reports/FinishReport.h"
#include "reports/Graphs.h"
#include "reports/Logbook.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using SteadyClock = bench::Clock;
using bench::QuietDialogs;
using bench::secondsSince;

constexpr int kDaysPerYear = 365;
const QDate kProductionDay(2024, 1, 1);
const QDate kPeriodStart(2024, 6, 1);

// A database file with a reading every minute of a year.
QString yearLongFile(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("TH-01_____001234.THD"));
    const th::DeviceMinute production = th::date2min(th::toDateTime(kProductionDay));
    th::DbFile file(path);
    file.create({th::DbHeaderText::compose(th::DbHeaderText::linesOf(
                     {QStringLiteral("TH-01_____001234"), QStringLiteral("01/01/2024"), QStringLiteral("Склад"),
                      QStringLiteral("ООО"), QStringLiteral("Иванов"), QStringLiteral("SI-7______000042"),
                      QStringLiteral("01/01/2024"), {}, {}})),
                 production, 0.0});
    std::vector<th::MinuteRecord> records;
    for (int m = 0; m < kDaysPerYear * th::kMinutesPerDay; ++m) {
        th::MinuteRecord r;
        r.minute = production + static_cast<th::DeviceMinute>(m);
        r.rangeWord = 0x2434;
        r.T_Int = static_cast<std::int16_t>(200 + m % 50);
        r.Rh_int = static_cast<std::int16_t>(400 + m % 100);
        r.rangeChecking = 1;
        records.push_back(r);
    }
    file.writeSlots(records, records.back().minute);
    return path;
}

// The reference: the period's records read in one go.
double readSequentially(const QString &path, int days)
{
    const auto start = SteadyClock::now();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const qint64 first = 512 + 16 * qint64(kProductionDay.daysTo(kPeriodStart)) * th::kMinutesPerDay;
    file.seek(first);
    const QByteArray bytes = file.read(qint64(16) * days * th::kMinutesPerDay);
    benchmark::DoNotOptimize(bytes.constData());
    return secondsSince(start);
}

template <typename Report>
void runReport(benchmark::State &state, int days, Report report)
{
    QTemporaryDir dir;
    const QString path = yearLongFile(dir.path());
    QuietDialogs dialogs;
    const th::SystemClock clock;
    th::ReportRequest request = th::instrumentRequest(path);
    request.pdfDir = dir.path();
    double reportSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        referenceSeconds += readSequentially(path, days);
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
    state.counters["reference_ms"] = referenceSeconds * 1000 / state.iterations();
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
