// The detailed table window showing a day with a reading in every minute
// (1441 lines), against building the same lines without the window in the
// same run. The "ratio" counter is window time over that reference.
#include "widgets/TIniParameters.h"
#include "common/UserDialogs.h"
#include "database/DbFile.h"
#include "database/DetailedTable.h"
#include "database/ui/TfDetailedTable.h"

#include <QApplication>
#include <QDateEdit>
#include <QTemporaryDir>
#include <QTextEdit>

#include "BenchSupport.h"
#include "DayTableFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using bench::AbortingDialogs;
using bench::Clock;
using bench::secondsSince;
using bench::kDay;
using bench::kProductionDay;
using bench::kTableLines;
using bench::minuteOf;

void BM_DayTableInTheWindow(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TH-01_____001234.THD"));
    bench::writeDayTableFile(path);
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
    return bench::runBenchmarks<QApplication>(argc, argv);
}
