#include "platform/ViewerProcess.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace th {

namespace {

// posix_spawn attributes and file actions, released however start() ends.
struct SpawnSetup
{
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;

    SpawnSetup()
    {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
        // Own process group, so terminate() reaches the viewer's helpers too; signals
        // as a freshly started program expects them, whatever this thread blocks.
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGTERM);
        sigaddset(&defaults, SIGINT);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // A viewer has no business with our standard input.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;
};

} // namespace

bool ViewerProcess::start(const QString &program, const QStringList &arguments)
{
    std::vector<QByteArray> encoded;
    encoded.push_back(program.toLocal8Bit());
    for (const QString &argument : arguments)
        encoded.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    argv.reserve(encoded.size() + 1);
    for (QByteArray &bytes : encoded)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ) != 0)
        return false;
    const std::lock_guard lock(m_mutex);
    m_pid = pid;
    m_running = true;
    return true;
}

void ViewerProcess::waitForEnd()
{
    pid_t pid = 0;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_running)
            return;
        pid = m_pid;
    }
    // Wait without collecting: until the lock below is taken, terminate() may
    // still signal this process id safely.
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {}
    const std::lock_guard lock(m_mutex);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    m_running = false;
}

void ViewerProcess::terminate()
{
    const std::lock_guard lock(m_mutex);
    if (!m_running)
        return;
    siginfo_t info{};
    const bool ended = waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0
                       && info.si_pid == m_pid;
    if (!ended)
        kill(-m_pid, SIGTERM);
}

} // namespace th
