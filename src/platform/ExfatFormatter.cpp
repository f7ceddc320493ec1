/*
 * Formats a card as exFAT with root's command-line tools: an umount when the volume is mounted,
 * then mkfs.exfat, then a mount. Each tool runs as a child process, and its merged output is
 * gathered into the FormatResult. The current table in /proc/self/mountinfo decides which type to
 * mount with and, at the end, where the device was mounted. format checks that every tool exists
 * before touching the card. It waits for the device to be released after the unmount, and after a
 * failed mkfs it mounts the old file system again.
 */
#include "platform/ExfatFormatter.h"

#include "platform/MountInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

namespace th {

namespace {

// The mount table shows this type for a volume mounted through fuse; mountStep and restoreStep map
// it to exfat-fuse.
const QString kFuseType = QStringLiteral("fuseblk");
const QString kExfatFuse = QStringLiteral("exfat-fuse");
const QString kExfat = QStringLiteral("exfat");
// The fuse daemon may hold the device a moment after the unmount returns.
constexpr int kReleaseAttempts = 50;
// At most 50 pauses of 100 ms, so the wait ends after about five seconds.
constexpr int kReleasePauseMs = 100;
// The exit code recorded when the tool crashed or was killed and left no code of its own.
constexpr int kFailedWithoutCode = 255;

QList<MountEntry> currentMounts()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    // An unreadable table gives no entries, so the mount type and the mount point both come back
    // empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseMountInfo(QString::fromUtf8(file.readAll()));
}

QString canonical(const QString &path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? path : c;
}

QString mountTypeAt(const QString &mountPoint)
{
    // The first entry with this mount point decides the type.
    for (const MountEntry &m : currentMounts()) {
        if (m.mountPoint == mountPoint)
            return m.fsType;
    }
    return {};
}

QString mountPointOf(const QString &device)
{
    const QString wanted = canonical(device);
    for (const MountEntry &m : currentMounts()) {
        // Both sides are canonical, so a device named through a link still matches its source in
        // the table.
        if (m.isBlockVolume() && canonical(m.source) == wanted)
            return m.mountPoint;
    }
    return {};
}

bool kernelHasExfat()
{
    QFile file(QStringLiteral("/proc/filesystems"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // A line reads as an optional "nodev", a tab and the name; "\texfat" trims to "exfat", and
        // its last tab field is "exfat".
        if (line.trimmed().split('\t').last() == "exfat")
            return true;
    }
    return false;
}

// Waits until nothing holds the block device exclusively any more.
void waitForRelease(const QString &device)
{
    // A path that does not exist or is a regular image file is not waited for.
    if (!QFileInfo(device).exists() || QFileInfo(device).isFile())
        return;
    const QByteArray path = QFile::encodeName(device);
    for (int attempt = 0; attempt < kReleaseAttempts; ++attempt) {
        // On Linux, O_EXCL on a block device succeeds only while nothing holds the device
        // exclusively, as a mount does. After the last attempt the function returns silently, and
        // formatting goes on.
        const int fd = ::open(path.constData(), O_RDONLY | O_EXCL | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return;
        }
        QThread::msleep(kReleasePauseMs);
    }
}

} // namespace

ExfatFormatter::ExfatFormatter(QStringList toolFolders)
    : m_toolFolders(std::move(toolFolders))
{
}

QString ExfatFormatter::findTool(const QString &name) const
{
    // Given folders are the only places searched; otherwise PATH comes first, then the sbin
    // folders, which are often missing from PATH.
    if (!m_toolFolders.isEmpty())
        return QStandardPaths::findExecutable(name, m_toolFolders);
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) {
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/sbin"),
                                                     QStringLiteral("/sbin")});
    }
    return path;
}

bool ExfatFormatter::run(const Step &step, const QString &inputFile, FormatResult &result) const
{
    // A tool that cannot be found is reported as a step that never started.
    const QString program = findTool(step.tool);
    if (program.isEmpty()) {
        result.started = false;
        result.startError = QStringLiteral("программа %1 не найдена").arg(step.tool);
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(step.arguments);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A step never waits for input that does not come.
    process.setStandardInputFile(inputFile.isEmpty() ? QProcess::nullDevice() : inputFile);
    process.start();
    if (!process.waitForStarted(-1)) {
        result.started = false;
        result.startError = QStringLiteral("%1: %2").arg(program, process.errorString());
        return false;
    }
    // -1 means no time limit; mkfs on a large card may take long.
    process.waitForFinished(-1);
    // Output is appended, so result.output holds the text of every step in order.
    result.output += process.readAll();
    if (process.exitStatus() != QProcess::NormalExit) {
        result.exitCode = kFailedWithoutCode;
        return false;
    }
    result.exitCode = process.exitCode();
    return result.exitCode == 0;
}

ExfatFormatter::Step ExfatFormatter::unmountStep(const FormatRequest &request) const
{
    return {QStringLiteral("umount"), {request.mountPoint}};
}

ExfatFormatter::Step ExfatFormatter::mountStep(const FormatRequest &request, const QString &previousType) const
{
    // The kernel driver is chosen when the kernel lists exfat and the volume was not mounted
    // through fuse before; a volume that showed fuseblk gets exfat-fuse again.
    const QString type = previousType != kFuseType && kernelHasExfat() ? kExfat : kExfatFuse;
    return {QStringLiteral("mount"), {QStringLiteral("-t"), type, request.device, request.mountPoint}};
}

ExfatFormatter::Step ExfatFormatter::restoreStep(const FormatRequest &request, const QString &previousType) const
{
    // The old type is kept, with fuseblk mapped to exfat-fuse; when the type is unknown, no -t is
    // passed and mount picks it.
    const QString type = previousType == kFuseType ? kExfatFuse : previousType;
    QStringList arguments;
    if (!type.isEmpty())
        arguments << QStringLiteral("-t") << type;
    arguments << request.device << request.mountPoint;
    return {QStringLiteral("mount"), arguments};
}

FormatResult ExfatFormatter::format(const FormatRequest &request)
{
    FormatResult result;
    result.started = true;
    const bool mounted = !request.mountPoint.isEmpty();
    // The type is read before the unmount, while the volume still shows in the mount table.
    const QString previousType = mounted ? mountTypeAt(request.mountPoint) : QString();
    const Step mkfs{QStringLiteral("mkfs.exfat"), {QStringLiteral("-L"), request.label, request.device}};
    // Every tool is looked for first, so a missing one leaves the card as it was.
    QStringList tools{mkfs.tool};
    // umount and mount are needed only for a mounted volume.
    if (mounted)
        tools << unmountStep(request).tool << mountStep(request, previousType).tool;
    for (const QString &tool : tools) {
        if (findTool(tool).isEmpty()) {
            result.started = false;
            result.startError = QStringLiteral("программа %1 не найдена").arg(tool);
            return result;
        }
    }
    if (mounted) {
        // A failed unmount stops here, before mkfs has touched the card.
        if (!run(unmountStep(request), request.inputFile, result))
            return result;
        waitForRelease(request.device);
    }
    if (!run(mkfs, request.inputFile, result)) {
        // The card stays reachable as it was: its old file system is mounted again.
        if (mounted) {
            FormatResult restore;
            // The restore step writes to its own result, so the exit code of the failed mkfs is
            // what the caller sees; only its output is added.
            run(restoreStep(request, previousType), request.inputFile, restore);
            result.output += restore.output;
        }
        return result;
    }
    // A volume nobody had mounted stays unmounted: there is no place of the user's to put it.
    if (mounted && !run(mountStep(request, previousType), request.inputFile, result))
        return result;
    // Read from the mount table after the mount, so it is empty when the volume was not mounted.
    result.mountPoint = mountPointOf(request.device);
    return result;
}

} // namespace th
