#pragma once

// What every benchmark program shares: the timer, quiet and aborting dialogs, the sequential I/O reference
// that figures are compared with, and the main() that runs the benchmarks.
#include "common/UserDialogs.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <type_traits>
#include <fcntl.h>
#include <unistd.h>

namespace bench {

using Clock = std::chrono::steady_clock;

// Dialogs that answer every question with yes and show nothing.
class QuietDialogs : public th::UserDialogs
{
public:
    void error(const QString &) override {}
    void warning(const QString &) override {}
    void information(const QString &) override {}
    bool confirm(const QString &, th::ConfirmButtons, th::MessageIcon) override { return true; }
};

// Dialogs for benchmarks that have nothing to ask: an error or a warning stops the run.
class AbortingDialogs : public th::UserDialogs
{
public:
    void error(const QString &) override { std::abort(); }
    void warning(const QString &) override { std::abort(); }
    void information(const QString &) override {}
    bool confirm(const QString &, th::ConfirmButtons, th::MessageIcon) override { return true; }
};

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The reference: the same number of bytes written in one go, flushed, and read back.
inline double writeAndReadSequentially(const QString &path, const QByteArray &bytes)
{
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    const auto start = Clock::now();
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size() || ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
    fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    QByteArray back(bytes.size(), Qt::Uninitialized);
    if (fd < 0 || ::read(fd, back.data(), static_cast<size_t>(back.size())) != back.size())
        std::abort();
    ::close(fd);
    benchmark::DoNotOptimize(back.data());
    return secondsSince(start);
}

// Runs the registered benchmarks under an application object of type App
// (QCoreApplication for logic; QGuiApplication or QApplication, on the offscreen
// platform unless another is set, for fonts and windows).
template <typename App = QCoreApplication>
int runBenchmarks(int argc, char **argv)
{
    if constexpr (!std::is_same_v<App, QCoreApplication>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
