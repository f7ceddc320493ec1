// Start-up of the program to its main window shown on a display, against the
// start-up of a minimal Qt window, started alternately in the same run. A
// start ends when the X server maps a top-level window of the started process.
// Needs a display (DISPLAY, e.g. under xvfb-run); counters: the medians and
// their ratio.
#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The started programs get this process's environment through environ, so the LANG set below and
// DISPLAY reach them.
extern char **environ;

namespace {

using bench::Clock;
using bench::secondsSince;

// Each iteration makes this many starts of each program; an odd count gives median() a single
// middle value.
constexpr int kStarts = 9;
// The limit is counted from just before the spawn, so it includes the spawn itself.
constexpr int kTimeoutMs = 20'000;

// Watches the display for top-level windows being mapped.
class MapWatcher
{
public:
    MapWatcher()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // SubstructureNotify on the root makes the server send a MapNotify for each child of the
        // root that is mapped, which means each top-level window. It is selected once, before any
        // start, so no map is missed.
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        m_pidAtom = atom ? atom->atom : XCB_NONE;
        std::free(atom);
        xcb_flush(m_connection);
        m_ok = m_pidAtom != XCB_NONE;
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }

    bool ok() const { return m_ok; }

    // Waits until a window of the process is mapped; false on timeout.
    bool waitForWindowOf(pid_t pid, Clock::time_point start)
    {
        // Polling the connection's descriptor with a 50 ms cap sleeps until events arrive but
        // still rechecks the timeout.
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (secondsSince(start) * 1000 < kTimeoutMs) {
            // All queued events are drained, and each is freed, before sleeping again.
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                // Masking with 0x7f drops the bit that marks events sent by clients, so those map
                // events are counted too.
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                std::free(event);
                // Windows mapped by earlier, killed starts carry another pid, and windows without
                // _NET_WM_PID give nullopt, so neither ends the wait.
                if (mapped && pidOf(window) == pid)
                    return true;
            }
            ::poll(&fd, 1, 50);
        }
        return false;
    }

private:
    std::optional<pid_t> pidOf(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                                   nullptr);
        std::optional<pid_t> pid;
        // The property is asked for as one 32-bit CARDINAL. A missing property or one of another
        // type gives a value length other than 4 and leaves nullopt.
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = pid_t(*static_cast<uint32_t *>(xcb_get_property_value(reply)));
        std::free(reply);
        return pid;
    }

    xcb_connection_t *m_connection;
    xcb_atom_t m_pidAtom = XCB_NONE;
    bool m_ok = false;
};

// Starts the program, waits for its window, ends it; the seconds to the window.
std::optional<double> timeStart(MapWatcher &watcher, const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    argv.reserve(command.size() + 1);
    for (const std::string &word : command)
        argv.push_back(const_cast<char *>(word.c_str()));
    // posix_spawn needs argv ended by a null pointer. The pointers stay valid while command lives.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    const bool shown = watcher.waitForWindowOf(pid, start);
    // The time is taken before the kill, so ending the process is not counted; after a timeout it
    // is discarded.
    const double seconds = secondsSince(start);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The process is killed and reaped with waitpid, so it leaves no zombie and never overlaps the
    // next start.
    return shown ? std::optional(seconds) : std::nullopt;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper of the two middle values. With 9 values it takes
    // index 4.
    return values[values.size() / 2];
}

void BM_StartToMainWindow(benchmark::State &state)
{
    MapWatcher watcher;
    if (!watcher.ok()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    // A second start: both folders there, so no viewer search and no message box.
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("Data"));
    QDir(work.path()).mkpath(QStringLiteral("tmpPdf"));
    // Spawned processes inherit this working directory, where Data and tmpPdf were just made.
    QDir::setCurrent(work.path());
    qputenv("LANG", "ru_RU.UTF-8");
    const std::string settings = work.filePath(QStringLiteral("thservice.ini")).toStdString();
    QFile file(QString::fromStdString(settings));
    if (!file.open(QIODevice::WriteOnly) || file.write("[General]\neARPath.text=/bin/true\n") < 0) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    file.close();
    const std::vector<std::string> program = {THSERVICE_EXE, "--settings", settings};
    const std::vector<std::string> minimal = {THSERVICE_MINIMAL_WINDOW};

    std::vector<double> programSeconds;
    std::vector<double> minimalSeconds;
    for (auto _ : state) {
        // Program and minimal window start in turn, so both see the same machine load.
        for (int i = 0; i < kStarts; ++i) {
            const auto p = timeStart(watcher, program);
            const auto m = timeStart(watcher, minimal);
            // One failed start ends the whole benchmark with an error.
            if (!p || !m) {
                state.SkipWithError("a window did not show within 20 s");
                return;
            }
            programSeconds.push_back(*p);
            minimalSeconds.push_back(*m);
        }
        // With one iteration this is the median of all kStarts program starts.
        state.SetIterationTime(median(programSeconds));
    }
    state.counters["program_median_s"] = median(programSeconds);
    state.counters["minimal_median_s"] = median(minimalSeconds);
    // For example, 0.9 s over 0.3 s gives a ratio of 3.0.
    state.counters["ratio"] = median(programSeconds) / median(minimalSeconds);
}

// One iteration suffices because it already makes kStarts starts of each program.
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
