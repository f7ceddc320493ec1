/*
 * Helpers over QProcess and QStandardPaths that fixtures use to find and run system tools, make
 * disk images and unmount them.
 */
#include "SystemTool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace th::test {

namespace {

constexpr int kToolTimeoutMs = 60'000;
constexpr int kUnmountAttempts = 20;
constexpr int kUnmountPauseMs = 100;

} // namespace

QString findTool(const QString &name)
{
    // PATH comes first, then the usual sbin and bin folders, which a non-root PATH may lack.
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                 QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

int runTool(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    // Merged channels put error messages into `output` too; `output` is left untouched when the
    // tool hung or crashed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        // Killed and waited for, so that a hung tool does not outlive the call.
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return process.exitCode();
}

bool createImageAndMountPoint(const QString &imagePath, qint64 imageBytes, const QString &mountPoint)
{
    QFile file(imagePath);
    // resize() extends the new empty file with zero bytes, to 1 MiB with LoopFileSystem's default
    // size.
    return QDir().mkpath(mountPoint) && file.open(QIODevice::WriteOnly) && file.resize(imageBytes);
}

bool unmountPatiently(const QString &mountPoint)
{
    const QString umount = findTool(QStringLiteral("umount"));
    // Up to 20 tries 100 ms apart, about two seconds, come before the lazy unmount, which detaches
    // the mount point at once and finishes when it is no longer busy.
    for (int attempt = 0; attempt < kUnmountAttempts; ++attempt) {
        if (runTool(umount, {mountPoint}) == 0)
            return true;
        QThread::msleep(kUnmountPauseMs);
    }
    return runTool(umount, {QStringLiteral("-l"), mountPoint}) == 0;
}

} // namespace th::test
