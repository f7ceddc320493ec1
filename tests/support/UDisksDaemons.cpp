/*
 * Starts private copies of the system bus, systemd-udevd, polkitd and udisksd so tests can call
 * UDisks2 on a bus of their own. The constructor runs its checks and then a chain of start steps
 * in order; the first that fails leaves its reason in m_skipReason and the later ones are skipped.
 * A socket name held for the fixture's lifetime keeps two runs from using the machine at once.
 * Every change outside the temporary folder goes through m_changes, which the destructor undoes
 * after restoring the bus address and dropping the fixture's connection. Daemon output goes to log
 * files in the temporary folder, whose tails explain a failed start.
 */
#include "UDisksDaemons.h"

#include "SystemTool.h"
#include "platform/UDisksClient.h"
#include "platform/UDisksNames.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <cstddef>
#include <cstring>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace th::test {

namespace {

// Lives outside the temporary folder on purpose: a later run must find the record that a run which
// died left behind.
const QString kRecord = QStringLiteral("/run/thservice-udisks-fixture.record");
// An abstract socket name: held while the fixture runs, gone when its process ends.
const QByteArray kLockName = QByteArrayLiteral("thservice-udisks-fixture");
// A second run waits up to ten minutes for the first to end before it gives up.
constexpr int kLockWaitMs = 10 * 60 * 1000;
constexpr int kStartWaitMs = 30'000;
constexpr int kPollMs = 50;
const QString kPolkitService = QStringLiteral("org.freedesktop.PolicyKit1");
const QString kExfatHelper = QStringLiteral("/sbin/mount.exfat");
const QString kPolkitRulesFolder = QStringLiteral("/etc/polkit-1/rules.d");
// A named connection of its own, kept apart from any default system bus connection of the process.
const QString kFixtureConnection = QStringLiteral("udisks fixture");

// The system bus of the fixture: like the machine's (same rules for who may
// own and call what, from the packages' policy files), on a socket of its own.
const char kBusConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <deny own="*"/>
    <deny send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_requested_reply="true" send_type="method_return"/>
    <allow send_requested_reply="true" send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
    <allow receive_type="signal"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus.Introspectable"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus.Properties"/>
  </policy>
  <includedir>/usr/share/dbus-1/system.d</includedir>
</busconfig>
)";

// Returns the first candidate that is an executable file, checked in list order; empty when none
// is.
QString firstExisting(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return {};
}

QString udevDaemon()
{
    return firstExisting(
        {QStringLiteral("/lib/systemd/systemd-udevd"), QStringLiteral("/usr/lib/systemd/systemd-udevd")});
}

QString polkitDaemon()
{
    return firstExisting({QStringLiteral("/usr/lib/polkit-1/polkitd"), QStringLiteral("/usr/libexec/polkitd"),
                          QStringLiteral("/usr/libexec/polkit-1/polkitd")});
}

QString udisksDaemon()
{
    return firstExisting({QStringLiteral("/usr/libexec/udisks2/udisksd"), QStringLiteral("/usr/lib/udisks2/udisksd")});
}

// Whether a process of that name runs on the machine.
bool processRuns(const QString &name)
{
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name)
            return true;
    }
    return false;
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

UDisksDaemons::UDisksDaemons(const QString &polkitRules)
    : m_changes(kRecord)
{
    // Checked first: the later steps start daemons, write below /run and /etc and bind mount, and
    // none of that works without root.
    if (::geteuid() != 0) {
        m_skipReason = QStringLiteral("not root: the UDisks2 daemons are started as root");
        return;
    }
    const QStringList tools{QStringLiteral("dbus-daemon"), QStringLiteral("unshare"), QStringLiteral("losetup"),
                            QStringLiteral("mount.exfat-fuse"), QStringLiteral("mkfs.exfat")};
    for (const QString &tool : tools) {
        if (findTool(tool).isEmpty()) {
            m_skipReason = QStringLiteral("no %1 (scripts/setup installs it)").arg(tool);
            return;
        }
    }
    if (udevDaemon().isEmpty() || polkitDaemon().isEmpty() || udisksDaemon().isEmpty()) {
        m_skipReason = QStringLiteral("needs systemd-udevd, polkitd and udisksd (scripts/setup installs udev, "
                                      "polkitd and udisks2)");
        return;
    }
    // Others get read and search rights so that polkitd, which runs as its own user, can reach the
    // rules folder made inside this one.
    if (!m_dir.isValid()
        || !QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                                    | QFile::ExeGroup)) {
        m_skipReason = QStringLiteral("cannot make a temporary folder");
        return;
    }
    // lockMachine() sets its own skip reason when it times out.
    if (!lockMachine())
        return;
    // Holding the machine, whatever the record names was left by a run that died.
    m_changes.undoLeftovers();
    // The machine's own UDisks2 keeps its state where a second one would too.
    if (processRuns(QStringLiteral("udisksd"))) {
        m_skipReason = QStringLiteral("the machine runs its own udisksd; a second one would share its state");
        return;
    }
    // Each step relies on the ones before it: start() hands children m_address from startBus(),
    // and waitForName() polls the fixture connection that startBus() opened.
    if (startBus() && startUdev() && startPolkit(polkitRules) && linkExfatHelper() && startUdisks())
        return;
    // Some steps, such as a failed writeFile(), return false without a reason, so a general one
    // fills the gap.
    if (m_skipReason.isEmpty())
        m_skipReason = QStringLiteral("the UDisks2 daemons did not start");
}

UDisksDaemons::~UDisksDaemons()
{
    if (m_addressSet) {
        // A null value stands for a variable that was not set before, so it is removed again
        // rather than set to empty.
        if (m_previousAddress.isNull())
            qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        else
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_previousAddress);
    }
    QDBusConnection::disconnectFromBus(kFixtureConnection);
    // undo() detaches the loop devices and signals the recorded daemons; only then does
    // waitForFinished() have processes to reap.
    m_changes.undo();
    for (const auto &daemon : m_daemons)
        daemon->waitForFinished(kStartWaitMs);
    m_daemons.clear();
    // Closing the socket frees the abstract name, which lets the next waiting run go on.
    if (m_lock >= 0)
        ::close(m_lock);
}

// bind() on an abstract name fails while another process holds it, and the kernel frees the name
// when that socket closes, also when its process dies; polling every 50 ms turns this into a lock
// that no crash can leave stuck.
bool UDisksDaemons::lockMachine()
{
    m_lock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A leading zero byte puts the name in the abstract namespace: no file is made.
    std::memcpy(address.sun_path + 1, kLockName.constData(), std::size_t(kLockName.size()));
    // The length covers the leading zero byte and the name with no terminator, since an abstract
    // name is exactly those bytes: with sun_path at offset 2 on Linux and a 24-byte name, 2 + 1 +
    // 24 = 27.
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(kLockName.size()));
    const QDeadlineTimer deadline(kLockWaitMs);
    while (::bind(m_lock, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
        if (deadline.hasExpired()) {
            m_skipReason = QStringLiteral("another run of the UDisks2 tests held the machine for too long");
            return false;
        }
        QThread::msleep(kPollMs);
    }
    return true;
}

// Ownership stays in m_daemons; the raw pointer returned is only for the caller's checks, and null
// means m_skipReason says why. The pid is recorded with its start time right after the start, as
// that is the first moment it is known.
QProcess *UDisksDaemons::start(const QString &program, const QStringList &arguments, const QString &logName)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    process->setProcessEnvironment(env);
    // Standard output truncates the log and standard error appends to it, so both land in one
    // file.
    process->setStandardOutputFile(m_dir.filePath(logName));
    process->setStandardErrorFile(m_dir.filePath(logName), QIODevice::Append);
    // A test process that dies takes its daemons along.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start(program, arguments);
    if (!process->waitForStarted()) {
        m_skipReason = QStringLiteral("cannot start %1: %2").arg(program, process->errorString());
        return nullptr;
    }
    m_changes.daemon(process->processId());
    m_daemons.push_back(std::move(process));
    return m_daemons.back().get();
}

// Returns the last 600 bytes at most: for a 1000-byte log the read starts at byte 400, and a
// shorter log is read whole.
QString UDisksDaemons::logTail(const QString &logName) const
{
    QFile log(m_dir.filePath(logName));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    constexpr qint64 kTail = 600;
    log.seek(std::max<qint64>(0, log.size() - kTail));
    return QString::fromUtf8(log.readAll()).trimmed();
}

bool UDisksDaemons::startBus()
{
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    const QString socket = m_dir.filePath(QStringLiteral("system_bus_socket"));
    // The template's %1 is the socket path, used as the bus's listen address.
    if (!writeFile(config, QString::fromLatin1(kBusConfig).arg(socket).toUtf8()))
        return false;
    m_address = QStringLiteral("unix:path=") + socket;
    if (!start(findTool(QStringLiteral("dbus-daemon")),
               {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--nosyslog"),
                QStringLiteral("--nopidfile")},
               QStringLiteral("dbus.log")))
        return false;
    const QDeadlineTimer deadline(kStartWaitMs);
    // The socket file can exist before the daemon accepts connections. A failed named connection
    // is dropped before the next try because connectToBus() hands back an existing connection of
    // the same name instead of trying again.
    while (!deadline.hasExpired()) {
        if (QFileInfo::exists(socket)) {
            if (QDBusConnection::connectToBus(m_address, kFixtureConnection).isConnected())
                break;
            QDBusConnection::disconnectFromBus(kFixtureConnection);
        }
        QThread::msleep(kPollMs);
    }
    if (!QDBusConnection(kFixtureConnection).isConnected()) {
        m_skipReason = QStringLiteral("the private system bus did not start: ") + logTail(QStringLiteral("dbus.log"));
        return false;
    }
    // The previous value is saved so the destructor can restore it. Connections to the system bus
    // made after this, from this process or from children that inherit its environment, reach the
    // private bus.
    m_previousAddress = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
    m_addressSet = true;
    return true;
}

bool UDisksDaemons::startUdev()
{
    // A udevd already running on the machine is used as it is, and nothing is recorded for it.
    if (processRuns(QStringLiteral("systemd-udevd")))
        return true;
    // What udevd makes: its database and the device links.
    for (const QString &path : {QStringLiteral("/run/udev"), QStringLiteral("/dev/disk")}) {
        // Recorded before udevd can create them, so undo removes these folders even when this run
        // dies halfway.
        if (!QFileInfo::exists(path))
            m_changes.createdTree(path);
    }
    if (!start(udevDaemon(), {}, QStringLiteral("udevd.log")))
        return false;
    const QDeadlineTimer deadline(kStartWaitMs);
    // The control socket appearing is taken as the sign that udevd is ready.
    while (!QFileInfo::exists(QStringLiteral("/run/udev/control")) && !deadline.hasExpired())
        QThread::msleep(kPollMs);
    if (!QFileInfo::exists(QStringLiteral("/run/udev/control"))) {
        m_skipReason = QStringLiteral("systemd-udevd did not start: ") + logTail(QStringLiteral("udevd.log"));
        return false;
    }
    return true;
}

bool UDisksDaemons::startPolkit(const QString &rules)
{
    const QString rulesFolder = m_dir.filePath(QStringLiteral("polkit-rules"));
    if (!QDir().mkpath(rulesFolder) || !QFileInfo(kPolkitRulesFolder).isDir()) {
        m_skipReason = QStringLiteral("no folder %1 for polkit's rules").arg(kPolkitRulesFolder);
        return false;
    }
    // With empty rules no file is written, so polkitd sees an empty rules folder in place of the
    // machine's rules.
    if (!rules.isEmpty()
        && !writeFile(QDir(rulesFolder).filePath(QStringLiteral("10-thservice-test.rules")), rules.toUtf8()))
        return false;
    // polkitd drops to its own user: it must read the rules.
    QFile::setPermissions(rulesFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Its own mount namespace shows polkitd the fixture's rules in place of the
    // machine's; the bind mount ends with it and the machine's polkit never sees them.
    const QString script = QStringLiteral("mount --bind \"$1\" \"$2\" && exec \"$3\" --no-debug");
    // unshare runs sh in a private mount namespace; "sh" fills $0, then $1 is the fixture's rules
    // folder, $2 the system's and $3 polkitd. Because unshare without --fork and exec both replace
    // the running program, the recorded pid ends up belonging to polkitd.
    if (!start(findTool(QStringLiteral("unshare")),
               {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), rulesFolder,
                kPolkitRulesFolder, polkitDaemon()},
               QStringLiteral("polkitd.log")))
        return false;
    return waitForName(kPolkitService, QStringLiteral("polkitd.log"));
}

bool UDisksDaemons::linkExfatHelper()
{
    // isSymLink() also catches a dangling link, which exists() does not report, so no existing
    // entry is replaced.
    if (QFileInfo::exists(kExfatHelper) || QFileInfo(kExfatHelper).isSymLink())
        return true;
    // Recorded before the link is made, so a run that dies right after still has it removed.
    m_changes.createdLink(kExfatHelper);
    if (!QFile::link(findTool(QStringLiteral("mount.exfat-fuse")), kExfatHelper)) {
        m_skipReason = QStringLiteral("cannot link %1 to mount.exfat-fuse").arg(kExfatHelper);
        return false;
    }
    return true;
}

bool UDisksDaemons::startUdisks()
{
    // udisksd keeps its state here and mounts below /media/<user>.
    for (const QString &path : {QStringLiteral("/run/udisks2"), QStringLiteral("/var/lib/udisks2")}) {
        if (!QFileInfo::exists(path))
            m_changes.createdTree(path);
    }
    // Records the folders already below /media and creates /media when it is missing, so that undo
    // removes only the empty folders added during the run.
    m_changes.watchedFolder(QStringLiteral("/media"));
    if (!start(udisksDaemon(), {QStringLiteral("--no-debug")}, QStringLiteral("udisksd.log")))
        return false;
    return waitForName(udisks::kService, QStringLiteral("udisksd.log"));
}

bool UDisksDaemons::waitForName(const QString &name, const QString &logName)
{
    // Polls the bus every 50 ms for up to 30 seconds; the log tail goes into the skip reason when
    // the name never shows up.
    const QDBusConnection bus(kFixtureConnection);
    const QDeadlineTimer deadline(kStartWaitMs);
    while (!deadline.hasExpired()) {
        if (bus.interface()->isServiceRegistered(name))
            return true;
        QThread::msleep(kPollMs);
    }
    m_skipReason = QStringLiteral("%1 did not appear on the bus: %2").arg(name, logTail(logName));
    return false;
}

// For child processes under test, so that they reach the private bus.
QProcessEnvironment UDisksDaemons::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    return env;
}

// Empty on any failure: the image cannot be opened, the call fails, or no block object has the
// returned path.
QString UDisksDaemons::loopSetup(const QString &image)
{
    QFile file(image);
    if (!file.open(QIODevice::ReadWrite))
        return {};
    const UDisksClient udisks{QDBusConnection(kFixtureConnection)};
    // The open descriptor goes over D-Bus, so udisksd gets its own copy and attaches the loop
    // device to the image through it.
    const QDBusMessage reply =
        udisks.call(udisks::kManagerPath, udisks::kManagerInterface, QStringLiteral("LoopSetup"),
                    {QVariant::fromValue(QDBusUnixFileDescriptor(file.handle())), QVariantMap()});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    const QString object = reply.arguments().value(0).value<QDBusObjectPath>().path();
    const UDisksObjects objects = udisks.objects();
    // LoopSetup returns only an object path; the device name comes from the block object listed
    // with that path.
    for (const UDisksBlock &block : objects.blocks()) {
        if (block.objectPath == object) {
            // Recorded so that undo unmounts and detaches the device when the fixture ends or a
            // later run takes over the record.
            m_changes.loopDevice(block.device, image);
            return block.device;
        }
    }
    return {};
}

} // namespace th::test
