/*
 * Builds a mounted exFAT volume in stages: it checks the tools, creates an image and mount point
 * in the temporary folder, attaches a loop device, formats it and mounts it with exfat-fuse. The
 * first failing stage sets the skip reason and returns, so later stages never run. mount and
 * unmount keep m_mounted in step with the real mount. pull kills the volume's fuse process but
 * leaves m_mounted set, so unmount still runs afterwards.
 */
#include "ExfatLoopVolume.h"

#include "SystemTool.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace th::test {

ExfatLoopVolume::ExfatLoopVolume(qint64 imageBytes)
{
    const QString mkfs = findTool(QStringLiteral("mkfs.exfat"));
    const QString mountTool = findTool(QStringLiteral("mount"));
    if (mkfs.isEmpty() || mountTool.isEmpty() || findTool(QStringLiteral("mount.exfat-fuse")).isEmpty()) {
        m_skipReason = QStringLiteral("needs mkfs.exfat, mount and mount.exfat-fuse");
        return;
    }
    const QString image = m_dir.filePath(QStringLiteral("card.img"));
    if (!m_dir.isValid() || !createImageAndMountPoint(image, imageBytes, mountPoint())) {
        m_skipReason = QStringLiteral("cannot create the image in a temporary folder");
        return;
    }

    m_loop = std::make_unique<LoopDevice>(image, LoopDevice::Access::ReadWrite);
    if (!m_loop->skipReason().isEmpty()) {
        m_skipReason = m_loop->skipReason();
        return;
    }
    QString output;
    // The volume is labelled "TornvelSD" on the loop device just attached.
    if (runTool(mkfs, {QStringLiteral("-L"), QStringLiteral("TornvelSD"), device()}, &output) != 0) {
        m_skipReason = QStringLiteral("mkfs.exfat failed: ") + output;
        return;
    }
    if (!mount(&output))
        m_skipReason = QStringLiteral("exfat-fuse mount failed: ") + output;
}

bool ExfatLoopVolume::mount(QString *output)
{
    // Already mounted: true is returned without running mount, and output is left untouched.
    if (!m_mounted) {
        m_mounted = runTool(findTool(QStringLiteral("mount")),
                            {QStringLiteral("-t"), QStringLiteral("exfat-fuse"), device(), mountPoint()}, output)
                    == 0;
    }
    return m_mounted;
}

bool ExfatLoopVolume::unmount()
{
    // m_mounted stays true when unmounting fails, so a later call tries again.
    if (m_mounted)
        m_mounted = !unmountPatiently(mountPoint());
    return !m_mounted;
}

bool ExfatLoopVolume::pull()
{
    if (!m_mounted)
        return false;
    // The exfat-fuse process of this volume: the one started with its device and mount point.
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString &pid : processes) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = cmdline.readAll().split('\0');
        // Both the device and the mount point must appear as whole NUL-separated arguments of the
        // process's command line.
        if (!arguments.contains(QFile::encodeName(device())) || !arguments.contains(QFile::encodeName(mountPoint())))
            continue;
        if (::kill(static_cast<pid_t>(pid.toLongLong()), SIGKILL) != 0)
            return false;
        // Waits at most 100 × 20 ms, about two seconds, for the process entry to go; true is
        // returned either way.
        for (int wait = 0; wait < 100 && QFile::exists(QStringLiteral("/proc/%1/cmdline").arg(pid)); ++wait)
            QThread::msleep(20);
        return true;
    }
    return false;
}

ExfatLoopVolume::~ExfatLoopVolume()
{
    // The body unmounts first. Members are then destroyed in reverse order, so m_loop detaches the
    // device before m_dir removes the folder.
    unmount();
}

} // namespace th::test
