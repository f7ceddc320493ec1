/*
 * Builds the disk in steps (image and mount folder, ext2 format, loop device, mount) and stops at
 * the first one that fails, with its reason in m_skipReason. m_mounted is set only when all of
 * them succeeded, and it gates both setReadOnly() and the unmount on destruction. fill() and
 * freeSpace() work on the same filler file in the mounted folder.
 */
#include "LoopFileSystem.h"

#include "SystemTool.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace th::test {

namespace {

constexpr qint64 kFillChunk = 4096;

} // namespace

LoopFileSystem::LoopFileSystem(qint64 imageBytes)
{
    const QString mkfs = findTool(QStringLiteral("mkfs.ext2"));
    const QString mountTool = findTool(QStringLiteral("mount"));
    if (mkfs.isEmpty() || mountTool.isEmpty()) {
        m_skipReason = QStringLiteral("needs mkfs.ext2 and mount");
        return;
    }
    const QString image = m_dir.filePath(QStringLiteral("disk.img"));
    if (!m_dir.isValid() || !createImageAndMountPoint(image, imageBytes, path())) {
        m_skipReason = QStringLiteral("cannot create the image in a temporary folder");
        return;
    }
    QString output;
    // No blocks kept back for root: "full" is full for everyone.
    if (runTool(mkfs, {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-m"), QStringLiteral("0"), image},
                &output)
        != 0) {
        m_skipReason = QStringLiteral("mkfs.ext2 failed: ") + output;
        return;
    }
    // m_loop is destroyed only after the destructor body has run, so the unmount there comes
    // before the device is detached.
    m_loop = std::make_unique<LoopDevice>(image, LoopDevice::Access::ReadWrite);
    if (!m_loop->skipReason().isEmpty()) {
        m_skipReason = m_loop->skipReason();
        return;
    }
    if (runTool(mountTool, {QStringLiteral("-t"), QStringLiteral("ext2"), m_loop->device(), path()}, &output) != 0) {
        m_skipReason = QStringLiteral("ext2 mount failed: ") + output;
        return;
    }
    m_mounted = true;
}

LoopFileSystem::~LoopFileSystem()
{
    if (m_mounted)
        unmountPatiently(path());
}

bool LoopFileSystem::setReadOnly(bool readOnly)
{
    const QString options = readOnly ? QStringLiteral("remount,ro") : QStringLiteral("remount,rw");
    return m_mounted && runTool(findTool(QStringLiteral("mount")), {QStringLiteral("-o"), options, path()}) == 0;
}

bool LoopFileSystem::fill()
{
    const QByteArray name = QFile::encodeName(fillerPath());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray chunk(kFillChunk, 'x');
    int error = 0;
    // Writes until write() stops making progress: EINTR is retried, a zero-byte write counts as a
    // full disk, and any other error is kept, so the result is true only for ENOSPC.
    for (;;) {
        const ssize_t n = ::write(fd, chunk.constData(), static_cast<size_t>(chunk.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
    }
    ::fsync(fd);
    ::close(fd);
    return error == ENOSPC;
}

bool LoopFileSystem::freeSpace()
{
    // sync() flushes the removal to the disk; the result is false also when no filler file
    // existed.
    const bool removed = QFile::remove(fillerPath());
    ::sync();
    return removed;
}

} // namespace th::test
