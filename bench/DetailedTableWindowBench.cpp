// The detailed table window showing a day with a reading in every minute
// (1441 lines), against building the same lines without the window in the
// same run. The "ratio" counter is window time over that reference.
#include "app/ui/TIniParameters.h"
#include "common/TimeBase.h"
#include "common/UserDialogs.h"
#include "database/DbFile.h"
#include "database/DbHeaderText.h"
#include "database/DetailedTable.h"
#include "database/MinuteRecord.h"
#include "database/ui/TfDetailedTable.h"
#include "WindowBenchmarkMain.h"

#include <QApplication>
#include <QDateEdit>
#include <QTemporaryDir>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const QDate kProductionDay(2019, 3, 10);
const QDate kDay(2019, 3, 12);
constexpr int kReadings = 1440 + 60;
constexpr int kTableLines = 1441;

th::DeviceMinute minuteOf(const QDate &day)
{
    return th::date2min(th::toDateTime(day));
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Nothing to ask in a benchmark; a failure stops it.
class AbortingDialogs : public th::UserDialogs
{
public:
    void error(const QString &) override { std::abort(); }
    void warning(const QString &) override { std::abort(); }
    void information(const QString &) override {}
    bool confirm(const QString &, th::ConfirmButtons, th::MessageIcon) override { return true; }
};

void writeFile(const QString &path)
{
    const th::DbFile file(path);
    file.create({th::DbHeaderText::compose(th::DbHeaderText::linesOf({QStringLiteral("TH-01_____001234"),
                                                                       QStringLiteral("10/03/2019"),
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

void BM_DayTableInTheWindow(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TH-01_____001234.THD"));
    writeFile(path);
    th::TIniParameters ini(dir.filePath(QStringLiteral("thservice.ini")));
    AbortingDialogs dialogs;
    th::TfDetailedTable window(ini, dialogs);
    QDateEdit tableDay(kDay);
    window.fileName = path;
    window.tableDay = &tableDay;
    window.show();
    const th::DetailedTable table(path, false);

    double windowSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        qsizetype lines = 0;
        table.buildTable(kDay, [&lines](const th::TableLines &batch) { lines += batch.size(); });
        referenceSeconds += secondsSince(start);

        start = Clock::now();
        window.buildTable();
        QApplication::processEvents(); // the view lays out and paints what was added
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        windowSeconds += seconds;
        if (lines != kTableLines || window.re->document()->blockCount() != kTableLines)
            state.SkipWithError("the table does not have 1441 lines");
    }
    state.counters["reference_ms"] = referenceSeconds * 1000 / state.iterations();
    state.counters["ratio"] = windowSeconds / referenceSeconds;
}

BENCHMARK(BM_DayTableInTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv);
}
