// The chart of a year of minute readings (525,600 minutes, both sensors,
// simulated as the instrument records them):
// - opening the chart window on the whole year, against reading the same
//   records from the database file in one go;
// - one frame at 1600 x 900 pixels at several zoom levels, against drawing
//   every minute of the same span as a plain polyline on the same image;
// - the memory the year takes once loaded, beside the size of its records.
// Each "ratio" is chart time over reference time, both timed in every
// iteration, so it compares runs under the same machine load; "cpu_ms" is the
// chart's own processor time, which a busy machine does not stretch.
#include "analysis/ChartSeries.h"
#include "card/CardSimulator.h"
#include "database/DbFile.h"
#include "database/DbFileLayout.h"
#include "database/DbHeaderText.h"
#include "reports/ChartRenderer.h"
#include "reports/ui/TfChart.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::AbortingDialogs;
using bench::Clock;
using bench::secondsSince;

const QDate kFirstDay(2024, 6, 1);
const QDate kLastDay(2025, 5, 31);
constexpr int kYearMinutes = 365 * th::kMinutesPerDay;
const QSize kFrameSize(1600, 900);

th::MinuteSpan year()
{
    return th::MinuteSpan::ofDays(kFirstDay, kLastDay);
}

// A database file with the simulator's readings in every minute of the year,
// written once for all benchmarks of the run.
const QString &yearFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QString file = dir.filePath(QStringLiteral("TH-01_____001234.THD"));
        th::SimulationOptions options;
        options.startDate = kFirstDay;
        options.days = 365;
        const th::CardSimulator simulator(options);
        const th::DbFile db(file);
        db.create(
            {th::DbHeaderText::compose(th::DbHeaderText::linesOf(
                 {QStringLiteral("TH-01_____001234"), QStringLiteral("01/06/2024"), QStringLiteral("Склад"),
                  QStringLiteral("ООО"), QStringLiteral("Иванов"), QStringLiteral("SI-7______000042"),
                  QStringLiteral("01/06/2024"), QStringLiteral("SE-9______000077"), QStringLiteral("01/06/2024")})),
             year().first, 0.0});
        std::vector<th::MinuteRecord> records;
        records.reserve(kYearMinutes);
        for (th::DeviceMinute m = year().first; m < year().end; ++m) {
            const th::Measurement reading = simulator.readingAt(m);
            th::MinuteRecord r;
            r.minute = m;
            r.rangeWord = th::CardSimulator::kRanges;
            r.T_Int = static_cast<std::int16_t>(reading.T_Int);
            r.Rh_int = static_cast<std::int16_t>(reading.Rh_int);
            r.T_ext = static_cast<std::int16_t>(reading.T_ext);
            r.Rh_ext = static_cast<std::int16_t>(reading.Rh_ext);
            r.rangeChecking = 1;
            records.push_back(r);
        }
        db.writeSlots(records, records.back().minute);
        return file;
    }();
    return path;
}

// The reference for opening: the year's records read in one go.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall and processor seconds of the chart's work, summed over the iterations.
struct ChartTime
{
    double wall = 0;
    double cpu = 0;

    // Times one piece of work and hands its wall time to the benchmark.
    template <typename Work>
    void add(benchmark::State &state, Work work)
    {
        const auto start = Clock::now();
        const double cpuStart = threadSeconds();
        work();
        cpu += threadSeconds() - cpuStart;
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        wall += seconds;
    }

    void report(benchmark::State &state, double referenceSeconds) const
    {
        state.counters["cpu_ms"] = cpu * 1000 / static_cast<double>(state.iterations());
        state.counters["reference_ms"] = referenceSeconds * 1000 / static_cast<double>(state.iterations());
        state.counters["ratio"] = wall / referenceSeconds;
    }
};

double readYearSequentially()
{
    const auto start = Clock::now();
    QFile file(yearFile());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(th::dbfile::kHeaderSize))
        std::abort();
    const QByteArray bytes = file.read(th::dbfile::kRecordSize * kYearMinutes);
    if (bytes.size() != th::dbfile::kRecordSize * kYearMinutes)
        std::abort();
    benchmark::DoNotOptimize(bytes.constData());
    return secondsSince(start);
}

void BM_ChartWindowOpensOnAYear(benchmark::State &state)
{
    yearFile();
    AbortingDialogs dialogs;
    ChartTime time;
    double referenceSeconds = 0;
    for (auto _ : state) {
        referenceSeconds += readYearSequentially();
        th::TfChart window(dialogs);
        time.add(state, [&] {
            window.open({yearFile(), QStringLiteral("TH-01_____001234"), th::SensorChoice::Both, kFirstDay, kLastDay});
            QApplication::processEvents(); // the first paint of the whole year
        });
    }
    time.report(state, referenceSeconds);
}

// The reference for a frame: every minute of the span of each curve as one polyline.
double drawEveryMinute(QImage &image, const th::ChartSeries &series, th::MinuteSpan span)
{
    const auto start = Clock::now();
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    const th::MinuteReadings &r = series.readings();
    const double xScale = static_cast<double>(image.width()) / static_cast<double>(span.minutes());
    const double yScale = image.height() / 2.0 / 1000.0;
    for (th::SensorSide side : {th::SensorSide::Internal, th::SensorSide::External}) {
        for (th::RangeKind kind : {th::RangeKind::Temperature, th::RangeKind::Humidity}) {
            QPolygonF line;
            line.reserve(static_cast<qsizetype>(span.minutes()));
            for (std::int64_t i = r.indexOf(span.first); i < r.indexOf(span.end); ++i) {
                if (r.present(i))
                    line.append(QPointF(static_cast<double>(i - r.indexOf(span.first)) * xScale,
                                        r.value(side, kind, i) * yScale));
            }
            painter.setPen(Qt::red);
            painter.drawPolyline(line);
        }
    }
    painter.end();
    return secondsSince(start);
}

void BM_ChartFrame(benchmark::State &state)
{
    static const th::ChartSeries series = th::ChartSeries::load(yearFile(), year());
    const th::ChartRenderer renderer(series);
    const std::int64_t minutes = state.range(0);
    th::ChartFrame frame;
    frame.sensors = th::SensorChoice::Both;
    // The span starts in the middle of the year, where the readings are.
    const th::DeviceMinute first =
        minutes >= kYearMinutes ? year().first : year().first + static_cast<th::DeviceMinute>(kYearMinutes / 2);
    frame.span = {first, first + static_cast<th::DeviceMinute>(minutes)};
    frame.cursor = first + static_cast<th::DeviceMinute>(minutes / 3);
    QImage image(kFrameSize, QImage::Format_RGB32);
    ChartTime time;
    double referenceSeconds = 0;
    for (auto _ : state) {
        referenceSeconds += drawEveryMinute(image, series, frame.span);
        time.add(state, [&] {
            QPainter painter(&image);
            renderer.paint(painter, kFrameSize, frame);
        });
    }
    time.report(state, referenceSeconds);
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

// The memory the year takes in the chart window: the resident size before
// and after the window opens on it, the bytes the loaded series holds, and
// the size of the year's records in the file for comparison.
void BM_ChartYearMemory(benchmark::State &state)
{
    yearFile();
    AbortingDialogs dialogs;
    constexpr double kMegabyte = 1024.0 * 1024.0;
    for (auto _ : state) {
        // A window opened on one day first, so that the figure leaves out what any chart costs.
        th::TfChart window(dialogs);
        window.open({yearFile(), QStringLiteral("TH-01_____001234"), th::SensorChoice::Both, kFirstDay, kFirstDay});
        QApplication::processEvents();
        const long before = residentKilobytes();
        window.open({yearFile(), QStringLiteral("TH-01_____001234"), th::SensorChoice::Both, kFirstDay, kLastDay});
        QApplication::processEvents();
        state.counters["rss_growth_MB"] = static_cast<double>(residentKilobytes() - before) / 1024.0;
        const th::ChartSeries series = th::ChartSeries::load(yearFile(), year());
        state.counters["series_MB"] = static_cast<double>(series.bytesHeld()) / kMegabyte;
        state.counters["records_MB"] = th::dbfile::kRecordSize * kYearMinutes / kMegabyte;
    }
}

BENCHMARK(BM_ChartYearMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartWindowOpensOnAYear)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
// A year, a month, a week, a day and an hour.
BENCHMARK(BM_ChartFrame)
    ->Arg(kYearMinutes)
    ->Arg(std::int64_t{30} * th::kMinutesPerDay)
    ->Arg(std::int64_t{7} * th::kMinutesPerDay)
    ->Arg(th::kMinutesPerDay)
    ->Arg(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    // The window and the drawing need a GUI application; no display is needed.
    return bench::runBenchmarks<QApplication>(argc, argv);
}
