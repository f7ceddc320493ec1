/*
 * Sets up a scratch exFAT volume with system tools. The constructor creates an image in a
 * temporary folder, attaches it to a free loop device, formats it and mounts it through
 * exfat-fuse. It stops at the first failing step and records why in the skip reason. run executes
 * each tool with a time limit and findTool locates it; unmount and the destructor undo the mount,
 * then the loop device. m_device and m_mounted record how far setup got, so teardown undoes only
 * the steps that succeeded.
 */
#include "ExfatLoopVolume.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace th::test {

namespace {

// Each tool run gets up to 60 s before it is killed and counted as not run.
constexpr int kToolTimeoutMs = 60'000;

} // namespace

QString ExfatLoopVolume::findTool(const QString &name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    // Falls back to the usual system binary folders, which PATH may leave out.
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                 QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

int ExfatLoopVolume::run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A timeout or a crash kills the process and returns -1, which callers handle like any
    // non-zero exit; output is not written in that case.
    if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return process.exitCode();
}

bool ExfatLoopVolume::fail(const QString &reason)
{
    m_skipReason = reason;
    return false;
}

ExfatLoopVolume::ExfatLoopVolume(qint64 imageBytes)
{
    // Loop devices and mounts need root; without it nothing is created and only the skip reason is
    // set.
    if (::geteuid() != 0) {
        fail(QStringLiteral("not root: loop devices and mounts need root"));
        return;
    }
    const QString losetup = findTool(QStringLiteral("losetup"));
    const QString mkfs = findTool(QStringLiteral("mkfs.exfat"));
    const QString mountTool = findTool(QStringLiteral("mount"));
    // mount.exfat-fuse is only looked for, not run directly, because mount -t exfat-fuse hands off
    // to it.
    if (losetup.isEmpty() || mkfs.isEmpty() || mountTool.isEmpty()
        || findTool(QStringLiteral("mount.exfat-fuse")).isEmpty()) {
        fail(QStringLiteral("needs losetup, mkfs.exfat, mount and mount.exfat-fuse"));
        return;
    }
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkdir(QStringLiteral("mnt"))) {
        fail(QStringLiteral("no temporary folder"));
        return;
    }
    const QString image = m_dir.filePath(QStringLiteral("card.img"));
    QFile file(image);
    // Extending the empty file to imageBytes gives the loop device its size without writing any
    // data.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(imageBytes)) {
        fail(QStringLiteral("cannot create the image file"));
        return;
    }
    file.close();

    QString output;
    // -f --show takes a free device and names it, so parallel tests do not collide.
    if (run(losetup, {QStringLiteral("-f"), QStringLiteral("--show"), image}, &output) != 0) {
        fail(QStringLiteral("no free loop device: ") + output);
        return;
    }
    // Set as soon as the device exists, so a later mkfs or mount failure still lets the destructor
    // detach it.
    m_device = output;
    if (run(mkfs, {QStringLiteral("-L"), QStringLiteral("TornvelSD"), m_device}, &output) != 0) {
        fail(QStringLiteral("mkfs.exfat failed: ") + output);
        return;
    }
    if (run(mountTool, {QStringLiteral("-t"), QStringLiteral("exfat-fuse"), m_device, mountPoint()},
            &output)
        != 0) {
        fail(QStringLiteral("exfat-fuse mount failed: ") + output);
        return;
    }
    m_mounted = true;
}

bool ExfatLoopVolume::unmount()
{
    if (!m_mounted)
        return true;
    const QString umount = findTool(QStringLiteral("umount"));
    // Up to 20 tries 100 ms apart, about two seconds, before falling back to a lazy unmount with
    // -l.
    for (int attempt = 0; attempt < 20 && m_mounted; ++attempt) {
        m_mounted = run(umount, {mountPoint()}) != 0;
        if (m_mounted)
            QThread::msleep(100); // the fuse daemon may still hold the mount for a moment
    }
    if (m_mounted && run(umount, {QStringLiteral("-l"), mountPoint()}) == 0)
        m_mounted = false;
    // Also true when nothing was mounted.
    return !m_mounted;
}

ExfatLoopVolume::~ExfatLoopVolume()
{
    unmount();
    // The unmount has to come first; the device is detached only if losetup named one.
    if (!m_device.isEmpty())
        run(findTool(QStringLiteral("losetup")), {QStringLiteral("-d"), m_device});
}

} // namespace th::test
