#pragma once

#include <QString>
#include <QStringList>

#include <mutex>

#include <sys/types.h>

namespace th {

// One outside program started from an argument list (never through a shell),
// in a process group of its own. One thread starts it and waits for it; any
// other thread may terminate it meanwhile.
class ViewerProcess
{
public:
    ViewerProcess() = default;
    ViewerProcess(const ViewerProcess &) = delete;
    ViewerProcess &operator=(const ViewerProcess &) = delete;

    // Starts the program (looked up on PATH when the name has no "/") with the
    // current environment and folder; false when it cannot be started.
    bool start(const QString &program, const QStringList &arguments);

    // Blocks until the process ends, then collects it.
    void waitForEnd();

    // Ends the process and its group. No effect once the process has ended,
    // so a process id that the system may hand out again is never signalled.
    void terminate();

private:
    std::mutex m_mutex;
    pid_t m_pid = 0;
    bool m_running = false; // started and not yet collected
};

} // namespace th
