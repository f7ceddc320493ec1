// The detailed table window showing a day with a reading in every minute
// (1441 lines), opened with its button as a person does, against building the
// same lines without the window in the same run. The "ratio" counter is window
// time over that reference.
#include "app/CommandLine.h"
#include "app/Settings.h"
#include "app/ui/ProgramWindows.h"
#include "app/ui/TfMain.h"
#include "common/Clock.h"
#include "database/DetailedTable.h"
#include "support/WindowHands.h"
#include "widgets/WindowServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "DayTableFile.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

namespace hands = th::test::hands;
using bench::AbortingDialogs;
using bench::Clock;
using bench::kDay;
using bench::kTableLines;
using bench::secondsSince;

// The window is opened and set up once, outside the loop. Each iteration then times only the
// bTable click and the event processing that follows it, and builds the same table directly as the
// reference.
void BM_DayTableInTheWindow(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The database file goes under Data in the temporary directory, which is made current for the
    // run; previous restores the old directory at the end.
    QDir::setCurrent(dir.path());
    QDir().mkdir(QStringLiteral("Data"));
    const QString path = dir.filePath(QStringLiteral("Data/TH-01_____001234.THD"));
    bench::writeDayTableFile(path);
    {
        th::Settings settings(dir.filePath(QStringLiteral("thservice.ini")));
        AbortingDialogs dialogs;
        const th::SystemClock clock;
        const th::GlobalOptions options;
        th::ProgramWindows windows(th::WindowServices{settings, dialogs, clock}, options);
        windows.main().show();
        QApplication::processEvents(); // the first idle moment fills the instrument list
        // Tab 1, row 0 of ListBox2 and kDay in the date edit set the choices that the bTable click
        // opens the table for.
        hands::clickTab(hands::control<QTabWidget>(QStringLiteral("fMain"), QStringLiteral("PageControl1")), 1);
        hands::clickRow(hands::control<QListWidget>(QStringLiteral("fMain"), QStringLiteral("ListBox2")), 0);
        hands::type(hands::control<QDateEdit>(QStringLiteral("fMain"), QStringLiteral("detTableDate")), kDay);
        auto *open = hands::control<QPushButton>(QStringLiteral("fMain"), QStringLiteral("bTable"));
        // Reads the same file as the window does, but without any widget, for the reference time.
        const th::DetailedTable table(path, false);

        double windowSeconds = 0;
        double referenceSeconds = 0;
        for (auto _ : state) {
            auto start = Clock::now();
            qsizetype lines = 0;
            // The table arrives in batches, so lines sums their sizes to get the full count.
            table.buildTable(kDay, [&lines](const th::TableLines &batch) { lines += batch.size(); });
            referenceSeconds += secondsSince(start);

            start = Clock::now();
            hands::click(open);
            QApplication::processEvents(); // the view lays out and paints what was added
            const double seconds = secondsSince(start);
            // Only the window time is reported as the iteration time; the reference enters only
            // the counters.
            state.SetIterationTime(seconds);
            windowSeconds += seconds;
            const auto *view =
                hands::control<QAbstractItemView>(QStringLiteral("fDetailedTable"), QStringLiteral("re"));
            // Both the direct build and the window's view must hold kTableLines rows after every
            // click.
            if (lines != kTableLines || view->model()->rowCount() != kTableLines)
                state.SkipWithError("the table does not have 1441 lines");
        }
        state.counters["reference_ms"] = referenceSeconds * 1000 / double(state.iterations());
        // ratio divides the summed window time by the summed reference time, so the two are
        // compared across the same iterations.
        state.counters["ratio"] = windowSeconds / referenceSeconds;
    }
    QDir::setCurrent(previous);
}

BENCHMARK(BM_DayTableInTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // The widgets need a QApplication rather than a core application.
    return bench::runBenchmarks<QApplication>(argc, argv);
}
