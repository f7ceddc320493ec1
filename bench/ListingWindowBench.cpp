// Listing a block of 100,000 readings into the card map window with its
// "Запустить" button, against producing the same lines alone (no window). Both
// run in every iteration; the "ratio" counter is window time over lines-only
// time.
#include "app/CommandLine.h"
#include "app/Settings.h"
#include "app/ui/ProgramWindows.h"
#include "app/ui/TfMain.h"
#include "card/BlockListing.h"
#include "card/CardFileBuilder.h"
#include "common/Clock.h"
#include "support/WindowHands.h"
#include "widgets/WindowServices.h"
#include "BenchSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

namespace hands = th::test::hands;
using bench::Clock;
using bench::QuietDialogs;
using bench::secondsSince;

// The number of measurement words written after the single service word, so the block holds
// 100,001 words.
constexpr int kReadings = 100'000;

// Writes a card data file holding one block and returns the sector that appendBlock gives for its
// header, which the listing needs to find the block. Returns -1 if the file cannot be opened or
// written.
qint64 writeBlockFile(const QString &path)
{
    QList<th::Word48> words;
    // The service word comes first in the block, ahead of all the measurements.
    words << th::encodeServiceWord(th::serviceWordAt(th::kTimeSettingWord, 5'000'000, 0x3164, true));
    for (int i = 0; i < kReadings; ++i) {
        // v cycles from 0 to 699; for example, at i = 1000, v = 300, so the first two fields are
        // 400 + 0 = 400 and 200 + 300 = 500. The last field is true for every third reading.
        const auto v = std::uint16_t(i % 700);
        words << th::encodeMeasurement({std::uint16_t(400 + v % 300), std::uint16_t(200 + v),
                                        std::uint16_t(450 + v % 300), std::uint16_t(180 + v), i % 3 == 0});
    }
    // The header is sized to every word in the block, the service word included.
    th::BlockHeader header = th::blockHeaderFor(int(words.size()));
    header.instrument.productionDate = {0x20, 0x23, 0x04, 0x01};
    th::CardFileBuilder builder;
    const qint64 sector = builder.appendBlock(header, words);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(builder.bytes()) < 0)
        return -1;
    return sector;
}

// Finds a button by its window and object name, so the loop does not repeat the QLatin1String
// conversions.
QPushButton *button(const char *window, const char *name)
{
    return hands::control<QPushButton>(QLatin1String(window), QLatin1String(name));
}

// The card-map window is set up once. Each iteration times the bShowData click with its event
// processing, then produces the same lines through BlockListing alone and checks that the two
// counts match.
void BM_ListingIntoTheWindow(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The previous directory is restored at the end of the function, after the window scope has
    // closed.
    QDir::setCurrent(dir.path());
    const QString dataFile = dir.filePath(QStringLiteral("TH_Data.bin"));
    const qint64 headerSector = writeBlockFile(dataFile);
    // A negative sector means the data file could not be written, so the run cannot proceed.
    if (headerSector < 0) {
        state.SkipWithError("cannot write the card data file");
        return;
    }
    QuietDialogs dialogs;
    const th::SystemClock clock;
    th::Settings settings(dir.filePath(QStringLiteral("bench.ini")));
    th::GlobalOptions options;
    // The canonical path of the temporary directory is given as the card location, so the drive
    // list can offer it.
    options.cards = {QFileInfo(dir.path()).canonicalFilePath()};
    {
        th::ProgramWindows windows(th::WindowServices{settings, dialogs, clock}, options);
        windows.main().show();
        QApplication::processEvents(); // the first idle moment fills the drive list
        // Picks row 0 of the drive list, then opens the card map with bBrowse.
        hands::clickRow(hands::control<QListWidget>(QStringLiteral("fMain"), QStringLiteral("ListBox1")), 0);
        hands::click(button("fMain", "bBrowse"));
        auto *tree = hands::control<QTreeView>(QStringLiteral("fSDMap"), QStringLiteral("TreeView1"));
        // The block's node stands after the file node.
        hands::clickIndex(tree, tree->model()->index(1, 0));
        const auto *listing = hands::control<QAbstractItemView>(QStringLiteral("fSDMap"), QStringLiteral("memo1"));

        double windowSeconds = 0;
        double linesSeconds = 0;
        qsizetype lineCount = 0;
        for (auto _ : state) {
            auto start = Clock::now();
            // Timing covers the click and the processEvents that lays out the added lines.
            hands::click(button("fSDMap", "bShowData"));
            QApplication::processEvents(); // the view lays out and paints what was added
            const double window = secondsSince(start);

            start = Clock::now();
            QStringList lines;
            th::BlockListing::Callbacks callbacks;
            callbacks.addLines = [&](const QStringList &batch) { lines += batch; };
            // Runs the same listing on the same file and header sector, collecting the batches
            // into lines for the reference time and count.
            th::BlockListing(false).run(dataFile, headerSector, callbacks);
            linesSeconds += secondsSince(start);
            lineCount = lines.size();
            // The view's row count must equal the lines produced without the window.
            if (listing->model()->rowCount() != lineCount)
                state.SkipWithError("the window lists another number of lines");

            // Only the window time becomes the iteration time.
            state.SetIterationTime(window);
            windowSeconds += window;
        }
        state.counters["lines"] = double(lineCount);
        // The average lines-only time per iteration, in seconds.
        state.counters["lines_only_s"] = linesSeconds / double(state.iterations());
        state.counters["ratio"] = windowSeconds / linesSeconds;
    }
    QDir::setCurrent(previous);
}

// A fixed count of three iterations, since each one lists 100,000 readings twice.
BENCHMARK(BM_ListingIntoTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The window needs a QApplication.
    return bench::runBenchmarks<QApplication>(argc, argv);
}
