#pragma once

#include "MachineChanges.h"

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace th::test {

// A private UDisks2 for tests, started as root: a system bus of its own
// (dbus-daemon with the fixture's own configuration, on a socket in a temporary
// folder), systemd-udevd (UDisks2 learns of devices from udev; a udevd the
// machine already runs is used instead), polkitd reading only the rules the
// test gives (in a mount namespace of its own, so the machine's polkit never
// sees them), and udisksd. This process and the programs it starts find the
// bus through DBUS_SYSTEM_BUS_ADDRESS while the fixture lives.
//
// The kernels of these machines have no exFAT driver: for UDisks2 to mount
// exFAT, mount needs a "mount.exfat" helper, so the fixture links
// /sbin/mount.exfat to exfat-fuse's mount.exfat-fuse while it runs (when no
// such helper exists). Every daemon, loop device, mount, folder and link it
// makes is taken back on destruction, also after a failed test, and by the next
// run after a crash (MachineChanges). Only one fixture runs on a machine at a
// time; the others wait. skipReason() says why it could not start.
class UDisksDaemons
{
public:
    // polkitRules: the JavaScript rules polkitd reads; none means polkit's defaults.
    explicit UDisksDaemons(const QString &polkitRules = {});
    ~UDisksDaemons();
    UDisksDaemons(const UDisksDaemons &) = delete;
    UDisksDaemons &operator=(const UDisksDaemons &) = delete;

    const QString &skipReason() const { return m_skipReason; }
    const QString &busAddress() const { return m_address; }
    // The system environment with the fixture's bus, for programs the test runs.
    QProcessEnvironment environment() const;
    // A folder the fixture removes at the end, readable by every user.
    QString folder() const { return m_dir.path(); }

    // Sets up a loop device for an image through UDisks2 (Manager.LoopSetup):
    // the device path, empty when it failed. Detached again at the end.
    QString loopSetup(const QString &image);

private:
    bool lockMachine();
    bool startBus();
    bool startUdev();
    bool startPolkit(const QString &rules);
    bool linkExfatHelper();
    bool startUdisks();
    // Starts a daemon with this fixture's bus; stopped with the fixture, or when this process dies.
    QProcess *start(const QString &program, const QStringList &arguments, const QString &logName);
    bool waitForName(const QString &name, const QString &logName);
    QString logTail(const QString &logName) const;

    QTemporaryDir m_dir;
    MachineChanges m_changes;
    std::vector<std::unique_ptr<QProcess>> m_daemons;
    int m_lock = -1;
    QString m_address;
    QByteArray m_previousAddress;
    bool m_addressSet = false;
    QString m_skipReason;
};

} // namespace th::test
